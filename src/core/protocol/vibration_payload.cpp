/*
 * Turns an axis threshold text into the single-precision value and bytes of the write.
 * CheckAxisThreshold parses and checks the text, ToSingle narrows the number, and SingleBytesLE
 * splits its bits. Range is judged after narrowing, so a number that a double holds can still be
 * refused: 1e39 becomes infinity.
 */
#include "protocol/vibration_payload.h"

#include "protocol/field_check.h"
#include "text/number_text.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tarnwick {

float ToSingle(double v) {
  if (std::isnan(v)) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The NaN's sign is kept, its other bits are not.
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

EncodeResult<float> CheckAxisThreshold(std::string_view text, const SettingField& field) {
  if (text == "nan" || text == "inf" || text == "-inf") return ToSingle(TextToDouble(text));
  const auto v = CheckDecimalNumber(text, field);
  if (const EncodeError* e = ErrorOf(v)) return *e;
  const float single = ToSingle(v.value());
  // The texts for infinity have returned already, so an infinity here means a number too large for
  // single precision.
  if (std::isinf(single)) return OutOfRangeError(field);
  return single;
}

}  // namespace tarnwick
