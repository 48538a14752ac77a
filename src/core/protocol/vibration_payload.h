#pragma once
// Vibration page: the 28-byte write payload, frame type 0xB5, code 0xE1: radio block, alarm
// switch, collection time, temperature alarm, X, Y, Z, as the description (field_schema.h)
// places them. Integers most significant byte first; the three axis thresholds are IEEE-754
// single precision, least significant byte first.
#include <array>
#include <cstdint>
#include <string_view>

#include "protocol/encode_result.h"
#include "protocol/field_schema.h"

namespace tarnwick {

inline constexpr std::size_t kVibrationWriteSize = 28;

// A double rounded to the nearest single-precision value as IEEE-754 does it (beyond the
// largest float: infinity; NaN stays NaN), never the undefined out-of-range cast.
[[nodiscard]] float ToSingle(double v);

// Its four bytes, least significant first: 0.5 -> 00 00 00 3F, -1.25 -> 00 00 A0 BF.
[[nodiscard]] std::array<std::uint8_t, 4> SingleBytesLE(float v);

// A decimal number that a single-precision value holds, or the refusal naming the field.
// "nan", "inf" and "-inf" are what the read-back shows for such a value held by the terminal;
// they pass so that a read-back followed by a write keeps it.
[[nodiscard]] EncodeResult<float> CheckAxisThreshold(std::string_view text,
                                                     const SettingField& field);

}  // namespace tarnwick
