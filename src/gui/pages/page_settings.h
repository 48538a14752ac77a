#pragma once
// The program's own settings (an INI file in the user's configuration folder): the guard
// values and any other per-installation texts a page needs. Pages read them once, when they
// are built, and keep the values; nothing here is ever written to the log.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "protocol/guard_values.h"

class QSettings;

namespace tarnwick {

// Keys of the INI file.
inline constexpr const char* kUpgradeGuardKey = "guards/upgrade";  // e.g. "A55A"
inline constexpr const char* kTestGuardKey = "guards/test";        // e.g. "TEST"

// The program's settings file: tarnwick.ini in the program's folder (~/.config/tarnwick/, see
// link/config_folder.h; tests point $XDG_CONFIG_HOME elsewhere). The file of older versions,
// ~/.config/Tarnwick/tarnwick.ini, is read while the new one does not exist.
struct ProgramSettingsFile {
  QString path;        // empty: no home folder, nothing to read
  bool usable = true;  // false: something other than a regular file is in its place
};
[[nodiscard]] ProgramSettingsFile FindProgramSettings();

// The log line that says the settings file was ignored; empty when there is nothing to say.
[[nodiscard]] QString ProgramSettingsWarning();

// The program's settings, read from that file; no keys at all when it is not usable.
[[nodiscard]] std::unique_ptr<QSettings> OpenProgramSettings();

// The guard values of the given settings: each key that holds a valid value replaces the
// built-in default, any other leaves the default.
[[nodiscard]] GuardValues GuardValuesFrom(const QSettings& settings);

// The same, read from the program's settings file.
[[nodiscard]] GuardValues LoadGuardValues();

// A text setting of the program's settings file, or fallback when the key is absent.
[[nodiscard]] QString LoadSettingText(const QString& key, const QString& fallback);

// Default server addresses of the NB areas, put into their IP address controls at start-up.
// Unset, the control shows 0.0.0.0: no made-up host that a terminal could be sent to.
inline constexpr const char* kSmokeServerKey = "nb/smoke_server";  // e.g. "10.1.2.3"
inline constexpr const char* kLevelServerKey = "nb/level_server";
inline constexpr std::array<std::uint8_t, 4> kNoServerAddress{0, 0, 0, 0};

// "a.b.c.d", four decimal fields of 0..255, surrounding blanks allowed; else nullopt.
[[nodiscard]] std::optional<std::array<std::uint8_t, 4>> ParseIpv4(const QString& text);

// The address under key in the program's settings file, or fallback when it is absent or
// not an IPv4 address.
[[nodiscard]] std::array<std::uint8_t, 4> LoadServerAddress(
    const char* key, std::array<std::uint8_t, 4> fallback = kNoServerAddress);

}  // namespace tarnwick
