#pragma once
// Temperature/humidity page: the 17-byte write payload, frame type 0xB0, code 0xE1: the radio
// block, collection time, temperature alarm, ten times the humidity alarm (each 16 bits, most
// significant byte first), as the description (field_schema.h) places them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnwick {

inline constexpr std::size_t kHumidityWriteSize = 17;

// The temperature alarm rule: a text whose first character is "-" sends 0x10000 minus ten
// times the value of the rest; any other text ten times its value; low 16 bits.
// "-5" -> 0xFFCE, "60" -> 0x0258, "-0" -> 0, " -5" -> 0xFFCE.
[[nodiscard]] std::uint16_t TemperatureAlarmCode(std::string_view text);

}  // namespace tarnwick
