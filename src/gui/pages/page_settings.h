#pragma once
// The program's own settings as the pages take them (the file and its keys: core's
// settings/setting_table.h): the guard values and the NB areas' server addresses. Pages read
// them once, when they are built, and keep the values; guard values are never written to the
// log.
#include <QString>
#include <QStringList>
#include <vector>

#include "settings/program_settings.h"
#include "text/core_message.h"

namespace tarnwick {

inline constexpr const char* kUpgradeGuardKey = SpecOf(Setting::UpgradeGuard).key;
inline constexpr const char* kTestGuardKey = SpecOf(Setting::TestGuard).key;
inline constexpr const char* kSmokeServerKey = SpecOf(Setting::SmokeServer).key;
inline constexpr const char* kLevelServerKey = SpecOf(Setting::LevelServer).key;

// What an IP address control shows with no server set: no made-up host that a terminal could
// be sent to.
inline constexpr Ipv4Address kNoServerAddress{0, 0, 0, 0};

// The program's settings file (see core's settings/settings_file.h).
struct ProgramSettingsFile {
  QString path;        // empty: no home folder, nothing to read
  bool usable = true;  // false: something other than a regular file is in its place
};
[[nodiscard]] ProgramSettingsFile FindProgramSettings();

// The log line that says the settings file was ignored; empty when there is nothing to say.
[[nodiscard]] QString ProgramSettingsWarning();

// The reader's warnings as the log page shows them, in the interface language.
[[nodiscard]] QStringList SettingsWarningTexts(const std::vector<CoreMessage>& warnings);

// The guard values of the program's settings file.
[[nodiscard]] GuardValues LoadGuardValues();

// The server address under key (kSmokeServerKey or kLevelServerKey) in the program's settings
// file, or fallback when it is absent or not an IPv4 address.
[[nodiscard]] Ipv4Address LoadServerAddress(const char* key,
                                            Ipv4Address fallback = kNoServerAddress);

}  // namespace tarnwick
