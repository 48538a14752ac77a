#pragma once
// Radio parameter block: 11 bytes shared by every LoRa write command and
// configuration reply, with its encoding from a page's controls and its decoding back.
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

// The five radio controls as a page reads them. Defaults are those of the pages.
struct RadioControls {
  std::string frequency = "434";      // edit 1005
  int breathingEntry = 4;             // combo 1000, -1 = no selection
  std::string nodeAddress = "0";      // edit 1011
  std::string networkAddress = "00";  // edit 1006
  int powerEntry = 6;                 // combo 1002, -1 = no selection
};

// Frequency text (a decimal number of MHz, "470.5") -> register value r = f / 61.035 * 1e6 cut
// toward zero; an error naming "发送频率:" for an empty text, one that is not a decimal number,
// or one whose r is below 0 or does not fit 24 bits (about 1024 MHz and up).
[[nodiscard]] EncodeResult<std::int32_t> EncodeFrequencyRegister(std::string_view text);

// The 11-byte block, or an error naming the field, checked in the order the pages read them:
// frequency, node address (0~2147483647, and the negative values the read-back shows), breathing
// time and power with no entry selected, network address (0~255). `nodeLabel` is the node
// address's description: its label differs on the liquid-level page ("设备地址:").
[[nodiscard]] EncodeResult<RadioBlock> EncodeRadioBlock(
    const RadioControls& controls, const SettingField& node = setting_fields::kNode);

}  // namespace tarnwick
