#pragma once
// Angle page: the 12-byte write payload, frame type 0xB2, code 0xE1. The page has
// no power control: byte 10 is always 6 ("Level7").
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/encode_result.h"
#include "protocol/payload_bytes.h"
#include "protocol/radio_block.h"

namespace tarnwick {

inline constexpr std::size_t kAngleWriteSize = 12;
inline constexpr int kAnglePowerEntry = 6;

struct AngleControls {
  std::string frequency = "434";      // edit 1005
  int breathingEntry = 4;             // combo 1000, -1 = no selection
  std::string nodeAddress = "0";      // edit 1011
  std::string networkAddress = "00";  // edit 1006
  std::string deviation = "1";        // edit 1012, degrees, hint "1~180"
};

// The decimal value's remainder of the division by 180 (C sign rule), low 8 bits:
// 180 -> 0x00, 179 -> 0xB3, 200 -> 0x14.
[[nodiscard]] std::uint8_t DeviationCode(std::string_view text);

// Radio block with power level 6, then the deviation code. Fails where the block fails, and on
// a deviation outside the page's hint 1~180, empty or not a whole number. "0" passes as well:
// it is how a terminal holding 180 reads back, and it writes the same byte.
[[nodiscard]] EncodeResult<Payload> EncodeAngleWrite(const AngleControls& controls);

}  // namespace tarnwick
