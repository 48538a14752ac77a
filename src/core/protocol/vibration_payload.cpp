#include "protocol/vibration_payload.h"

#include "protocol/field_check.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tarnwick {

float ToSingle(double v) {
  if (std::isnan(v)) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    return std::signbit(v) ? -kNaN : kNaN;
  }
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::fabs(v) > kMax) {
    // Halfway between the largest float and 2^128; the tie goes to infinity (even mantissa).
    constexpr double kHalfway = 0x1.ffffffp127;
    const float big = std::fabs(v) >= kHalfway ? std::numeric_limits<float>::infinity()
                                               : std::numeric_limits<float>::max();
    return v < 0 ? -big : big;
  }
  return static_cast<float>(v);
}

std::array<std::uint8_t, 4> SingleBytesLE(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

namespace {

// A decimal number that a single-precision value holds. "nan", "inf" and "-inf" are what the
// read-back shows for such a value held by the terminal; they pass so that a read-back followed
// by a write keeps it.
EncodeResult<float> CheckAxis(const std::string& text, const SettingField& field) {
  if (text == "nan" || text == "inf" || text == "-inf") return ToSingle(TextToDouble(text));
  const auto v = CheckDecimalNumber(text, field);
  if (const EncodeError* e = ErrorOf(v)) return *e;
  const float single = ToSingle(v.value());
  if (std::isinf(single)) return OutOfRangeError(field);
  return single;
}

}  // namespace

EncodeResult<Payload> EncodeVibrationWrite(const VibrationControls& controls) {
  using setting_fields::FieldIn;
  constexpr auto& kFields = setting_fields::kVibration;
  const auto block = EncodeRadioBlock(controls.radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const auto time = CheckWholeNumber(controls.collectionTime, FieldIn(kFields, "collection_time"));
  if (const EncodeError* e = ErrorOf(time)) return *e;
  const auto temperature =
      CheckWholeNumber(controls.temperatureAlarm, FieldIn(kFields, "temperature_alarm"));
  if (const EncodeError* e = ErrorOf(temperature)) return *e;
  const auto x = CheckAxis(controls.xAlarm, FieldIn(kFields, "x_alarm"));
  if (const EncodeError* e = ErrorOf(x)) return *e;
  const auto y = CheckAxis(controls.yAlarm, FieldIn(kFields, "y_alarm"));
  if (const EncodeError* e = ErrorOf(y)) return *e;
  const auto z = CheckAxis(controls.zAlarm, FieldIn(kFields, "z_alarm"));
  if (const EncodeError* e = ErrorOf(z)) return *e;

  const RadioBlock& radio = block.value();
  Payload out(radio.begin(), radio.end());
  out.reserve(kVibrationWriteSize);
  PutU8(out, controls.alarmOn ? 1u : 0u);
  PutU16BE(out, static_cast<std::uint32_t>(time.value()));
  PutU16BE(out, static_cast<std::uint32_t>(temperature.value()));
  for (const float axis : {x.value(), y.value(), z.value()}) {
    const auto bytes = SingleBytesLE(axis);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace tarnwick
