#pragma once
// Sensor command text parser of the liquid-level page: hexadecimal text -> bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/encode_result.h"

namespace tarnwick {

inline constexpr std::size_t kMaxSensorCommandBytes = 64;  // 128 digits
inline constexpr std::string_view kDefaultSensorCommand = "01 03 00 04 00 01 C5 CB";

// Spaces are removed and letters taken in either case; a last unpaired digit is dropped
// ("123" -> 12). Refused, with an error naming "传感命令:" and the key "sensor_command" (of
// the LoRa side; the NB encoder moves it to its side): any character other than a hex digit or
// a space, and a text of more than 64 bytes (129 digits still give 64 bytes, the odd last one
// dropped).
[[nodiscard]] EncodeResult<std::vector<std::uint8_t>> ParseSensorCommand(std::string_view text);

inline constexpr std::string_view kSensorCommandKey = "sensor_command";

// Bytes -> the text the configuration replies show: each byte as two capital digits followed
// by one space ("01 03 " for 01 03). ParseSensorCommand reads it back unchanged.
[[nodiscard]] std::string FormatSensorCommand(std::span<const std::uint8_t> bytes);

}  // namespace tarnwick
