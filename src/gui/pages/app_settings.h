#pragma once
// Timings and checks of the conversation with a terminal, from the program's settings file
// (keys, defaults and ranges: core's settings/setting_table.h).
#include <QStringList>

#include "settings/program_settings.h"

namespace tarnwick {

class FirmwareDialog;

using AppSettings = ProgramSettings;

// The settings of the program's settings file; what was wrong with it adds log lines to
// `warnings` when given.
[[nodiscard]] AppSettings LoadAppSettings(QStringList* warnings = nullptr);

// An upgrade dialog's reply limit and final-result check, from the settings.
void ApplyUpgradeSettings(FirmwareDialog& dialog, const AppSettings& settings);

}  // namespace tarnwick
