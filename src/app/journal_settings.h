#pragma once
// Where the journal goes and how long it keeps, from the program's settings (keys [Journal]
// folder, keep_days and max_file_mb: core's settings/setting_table.h). $TARNWICK_JOURNAL_DIR,
// when set, takes the place of the folder (tests write to a folder of their own); with neither,
// the journal goes to the data folder's "journal".
#include "journal/journal.h"
#include "settings/program_settings.h"

namespace tarnwick {

inline constexpr const char* kJournalFolderKey = SpecOf(Setting::JournalFolder).key;
inline constexpr const char* kJournalKeepDaysKey = SpecOf(Setting::JournalKeepDays).key;
inline constexpr const char* kJournalMaxFileMbKey = SpecOf(Setting::JournalMaxFileMb).key;
inline constexpr const char* kJournalFolderVariable = "TARNWICK_JOURNAL_DIR";

[[nodiscard]] JournalSettings JournalSettingsOf(const ProgramSettings& settings);

}  // namespace tarnwick
