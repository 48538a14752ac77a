/*
 * Loads the program settings, appending warning texts only when the caller passes a list, and
 * copies the reply limit and final-result check into an upgrade dialog.
 */
#include "pages/app_settings.h"

#include "dialogs/firmware_dialog.h"
#include "pages/page_settings.h"
#include "settings/settings_reader.h"

namespace tarnwick {

AppSettings LoadAppSettings(QStringList* warnings) {
  SettingsRead read = LoadProgramSettings();
  if (warnings) *warnings << SettingsWarningTexts(read.warnings);
  return read.settings;
}

void ApplyUpgradeSettings(FirmwareDialog& dialog, const AppSettings& settings) {
  dialog.SetReplyTimeout(settings.upgradeReplyTimeout);
  dialog.SetCheckFinalResult(settings.checkFinalResult);
}

}  // namespace tarnwick
