#pragma once
// The five kinds of terminal the tool configures, by the short names that settings files and
// the command line use: th, smoke, angle, level, vibration.
#include <array>
#include <optional>
#include <string_view>

#include "decode/effects.h"

namespace tarnwick {

enum class TerminalKind { Th, Smoke, Angle, Level, Vibration };

inline constexpr std::array<TerminalKind, 5> kTerminalKinds = {
    TerminalKind::Th, TerminalKind::Smoke, TerminalKind::Angle, TerminalKind::Level,
    TerminalKind::Vibration};

// The radio sides of a terminal. Smoke and liquid-level terminals have both; the others only
// the LoRa side.
enum class RadioSide { Lora, Nb };

[[nodiscard]] std::string_view KindName(TerminalKind kind);
[[nodiscard]] std::optional<TerminalKind> KindFromName(std::string_view name);

// "lora" or "nb", as a settings file names the section.
[[nodiscard]] std::string_view SideName(RadioSide side);

[[nodiscard]] bool HasSide(TerminalKind kind, RadioSide side);

// The sensor page of the kind.
[[nodiscard]] Page PageOf(TerminalKind kind);

}  // namespace tarnwick
