#pragma once
// Radio parameter block: 11 bytes shared by every LoRa write command and configuration reply
// (node address, frequency register, breathing-time code, network address, power), the
// frequency's encoding and the block's decoding back. The write encodes it from the settings'
// description like any other field (side_encoder.h).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/encode_result.h"
#include "protocol/field_schema.h"
#include "text/number_text.h"

namespace tarnwick {

// "%08d" with minus sign first for negatives (-1 -> "-0000001").
[[nodiscard]] std::string FormatAddress8(std::int32_t v);

inline constexpr std::size_t kRadioBlockSize = 11;
using RadioBlock = std::array<std::uint8_t, kRadioBlockSize>;

inline constexpr int kBreathingEntries = 6;  // "2ms" ... "64ms"
inline constexpr int kPowerEntries = 7;      // "Level1" ... "Level7"
// Breathing-time table: row = combo 1000 entry, the two code bytes.
inline constexpr std::array<std::array<std::uint8_t, 2>, kBreathingEntries> kBreathingTable{
    {{0x07, 0x07}, {0x08, 0x07}, {0x09, 0x07}, {0x0A, 0x07}, {0x0C, 0x08}, {0x0C, 0x07}}};

// Frequency constants: encoding divides by 61.035, decoding multiplies by 61.03515625.
inline constexpr double kFrequencyEncodeStep = 61.035;
inline constexpr double kFrequencyDecodeStep = 61.03515625;

struct RadioView {             // what the five radio controls show
  std::string nodeAddress;     // edit 1011, "%08d"
  std::string frequency;       // edit 1005, "%.2f" after the two-decimal cut
  int breathingEntry;          // combo 1000 index, -1 = no selection
  std::string networkAddress;  // edit 1006, "%d"
  int powerEntry;              // combo 1002 index, -1 = no selection (value > 6)
};
// The breathing-time entry of its two code bytes, -1 for codes of no entry.
[[nodiscard]] int BreathingEntry(std::uint8_t a, std::uint8_t b);
[[nodiscard]] RadioView DecodeRadioBlock(std::span<const std::uint8_t, 11> block);
// 61.03515625 rule, cut to 2 decimals: 0x75A013 -> "470.50".
[[nodiscard]] std::string FormatFrequencyRegister(std::uint32_t reg24);

// Frequency text (a decimal number of MHz, "470.5") -> register value r = f / 61.035 * 1e6 cut
// toward zero; an error naming "发送频率:" for an empty text, one that is not a decimal number,
// or one whose r is below 0 or does not fit 24 bits (about 1024 MHz and up).
[[nodiscard]] EncodeResult<std::int32_t> EncodeFrequencyRegister(std::string_view text);

}  // namespace tarnwick
