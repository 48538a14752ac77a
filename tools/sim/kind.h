#pragma once
// The five kinds of terminal the simulator can play, and their names on the command line.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick::sim {

enum class Kind { Th, Smoke, Angle, Level, Vibration };

// "th", "smoke", "angle", "level", "vibration".
[[nodiscard]] std::optional<Kind> ParseKind(std::string_view name);
[[nodiscard]] std::string_view KindName(Kind kind);
[[nodiscard]] std::uint8_t FrameTypeOf(Kind kind);

}  // namespace tarnwick::sim
