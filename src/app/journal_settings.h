#pragma once
// Where the journal goes and how long it keeps, from the program's settings file:
//   [Journal] folder       the journal's folder (default: the data folder's "journal")
//   [Journal] keep_days    files older than this many days are removed (30; 1 to 3650)
//   [Journal] max_file_mb  a day's file is continued in the next past this size (10; 1 to 1024)
// $TARNWICK_JOURNAL_DIR, when set, takes the place of the folder (tests write to a folder of
// their own). A value that does not parse, or lies outside its range, keeps the default.
#include <QString>
#include <QStringList>

#include "journal/journal.h"

class QSettings;

namespace tarnwick {

inline constexpr const char* kJournalFolderKey = "Journal/folder";
inline constexpr const char* kJournalKeepDaysKey = "Journal/keep_days";
inline constexpr const char* kJournalMaxFileMbKey = "Journal/max_file_mb";
inline constexpr const char* kJournalFolderVariable = "TARNWICK_JOURNAL_DIR";

// The settings in `settings`; each refused value adds a log line to `warnings` when given.
[[nodiscard]] JournalSettings JournalSettingsFrom(const QSettings& settings,
                                                  QStringList* warnings = nullptr);

// The same, read from the program's settings file.
[[nodiscard]] JournalSettings LoadJournalSettings(QStringList* warnings = nullptr);

}  // namespace tarnwick
