#pragma once
// Angle page: the 12-byte write payload, frame type 0xB2, code 0xE1: the radio block with power
// level 6 ("Level7": the page has no power control), then the deviation code, as the
// description (field_schema.h) places them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnwick {

inline constexpr std::size_t kAngleWriteSize = 12;
inline constexpr int kAnglePowerEntry = 6;

// The decimal value's remainder of the division by 180 (C sign rule), low 8 bits:
// 180 -> 0x00, 179 -> 0xB3, 200 -> 0x14.
[[nodiscard]] std::uint8_t DeviationCode(std::string_view text);

}  // namespace tarnwick
