/*
 * Turns program settings into journal settings, taking the first folder that is not empty from the
 * environment, the settings and the data folder.
 */
#include "journal_settings.h"

#include <QString>
#include <QtGlobal>

#include "results/data_folder.h"

namespace tarnwick {

JournalSettings JournalSettingsOf(const ProgramSettings& settings) {
  JournalSettings out;
  const QString variable = qEnvironmentVariable(kJournalFolderVariable);
  if (!variable.isEmpty()) {
    out.folder = variable.toStdString();
  } else if (!settings.journalFolder.empty()) {
    out.folder = settings.journalFolder;
  } else if (const std::string data = DataFolder(); !data.empty()) {
    out.folder = std::filesystem::path(data) / "journal";
  }
  out.keepDays = settings.journalKeepDays;
  // The cast comes first, so the multiplication is not done in int.
  out.maxFileBytes =
      JournalSettings::kMegabyte * static_cast<std::uintmax_t>(settings.journalMaxFileMb);
  return out;
}

}  // namespace tarnwick
