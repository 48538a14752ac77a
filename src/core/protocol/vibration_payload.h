#pragma once
// Vibration page: the 28-byte write payload, frame type 0xB5, code 0xE1. Integers
// most significant byte first; the three axis thresholds are IEEE-754 single precision, least
// significant byte first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/encode_result.h"
#include "protocol/payload_bytes.h"
#include "protocol/radio_block.h"

namespace tarnwick {

inline constexpr std::size_t kVibrationWriteSize = 28;

struct VibrationControls {
  RadioControls radio{"434", 4, "0", "0", 6};  // 1005, 1000, 1011, 1006, 1002
  bool alarmOn = true;                         // radio button 1039 "打开报警" checked
  std::string collectionTime = "5";            // edit 1012
  std::string temperatureAlarm = "60";         // edit 1013, as entered, no scaling
  std::string xAlarm = "90";                   // edit 1014, a decimal number
  std::string yAlarm = "90";                   // edit 1015
  std::string zAlarm = "90";                   // edit 1016
};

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

// Radio block, alarm switch, collection time, temperature alarm, X, Y, Z. Fails where the
// radio block fails, on a collection time or temperature alarm outside 0~65535, and on an axis
// threshold that is not a decimal number a single-precision value holds (the read-back's "nan",
// "inf" and "-inf" pass); each field empty or not a number is refused too.
[[nodiscard]] EncodeResult<Payload> EncodeVibrationWrite(const VibrationControls& controls);

}  // namespace tarnwick
