#pragma once
// The two guard constants: the upgrade guard value, 2 bytes, payload of the
// enter-upgrade command 0xE5; the test guard text, 4 capital ASCII letters, payload of the
// transmit-power and sensitivity tests 0xE6 and 0xE7. The same for every page and frame type.
//
// Both must match the terminal firmware in use; the defaults below are this program's own
// choice. The settings file overrides them (settings/setting_table.h), for the window and the
// command line alike. They are not secret, but they are never written to a log.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

struct GuardValues {
  std::array<std::uint8_t, 2> upgrade{0xA5, 0x5A};       // 0xE5 payload
  std::array<std::uint8_t, 4> test{'T', 'E', 'S', 'T'};  // 0xE6 / 0xE7 payload
};

// Four hexadecimal digits, either case, spaces anywhere and an optional "0x" prefix:
// "A55A", "a5 5a", "0xA55A" -> A5 5A. Anything else -> nullopt (keep the default).
[[nodiscard]] std::optional<std::array<std::uint8_t, 2>> ParseUpgradeGuard(std::string_view text);

// Exactly four ASCII capital letters A-Z, nothing else (no spaces). Else nullopt.
[[nodiscard]] std::optional<std::array<std::uint8_t, 4>> ParseTestGuard(std::string_view text);

// Settings texts over the defaults: each value that parses replaces its default, each that
// does not (or is absent) leaves the default in place.
[[nodiscard]] GuardValues GuardValuesFromSettings(std::optional<std::string_view> upgrade_text,
                                                  std::optional<std::string_view> test_text,
                                                  GuardValues defaults = {});

}  // namespace tarnwick
