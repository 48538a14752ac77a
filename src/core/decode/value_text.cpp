#include "decode/value_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tarnwick {
namespace {

constexpr std::uint16_t kSignBoundary = 0x7FFF;

// Texts are built with std::to_chars: locale-free and several times cheaper than printf-style
// formatting, which dominated the cost of decoding a frame. The output matches "%d", "%0*d" and
// "%.Nf" of the C locale exactly (to_chars rounds the binary value correctly, as glibc does).

// Appends `value` in decimal, zero-padded after the sign to at least `width` characters.
void AppendInt(std::string& out, std::int64_t value, int width = 0) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  std::string_view text(digits, static_cast<std::size_t>(end - digits));
  const bool negative = value < 0;
  if (negative) {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const int pad = width - static_cast<int>(text.size()) - (negative ? 1 : 0);
  if (pad > 0) out.append(static_cast<std::size_t>(pad), '0');
  out.append(text);
}

// Appends `value` with `decimals` places, as "%.<decimals>f" does.
void AppendFixed(std::string& out, double value, int decimals) {
  // Large enough for any finite double ("%.2f" of 3.4e38 is 42 characters; of DBL_MAX, 312).
  char digits[320];
  const auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  out.append(digits, static_cast<std::size_t>(end - digits));
}

std::string Fixed(double value, int decimals, std::string_view unit) {
  std::string out;
  AppendFixed(out, value, decimals);
  out.append(unit);
  return out;
}

// Magnitude of a 16-bit two's-complement raw value, and whether it is negative.
struct SignedRaw {
  bool negative;
  unsigned magnitude;
};
SignedRaw SplitSign(std::uint16_t raw) {
  if (raw <= kSignBoundary) return {false, raw};
  return {true, 0x10000u - raw};
}

}  // namespace

std::string FormatUploadTime(const LocalTime& t) {
  std::string out;
  out.reserve(23);
  AppendInt(out, t.year, 4);
  out.push_back('-');
  AppendInt(out, t.month, 2);
  out.push_back('-');
  AppendInt(out, t.day, 2);
  out.push_back(' ');
  AppendInt(out, t.hour, 2);
  out.push_back(':');
  AppendInt(out, t.minute, 2);
  out.push_back(':');
  AppendInt(out, t.second, 2);
  out.push_back(':');
  AppendInt(out, t.millisecond, 3);
  return out;
}

std::string FormatBattery(std::uint16_t raw) {
  return Fixed(raw / 10.0, 1, "v");
}

std::string FormatTemperature(std::uint16_t raw) {
  const SignedRaw v = SplitSign(raw);
  std::string out(v.negative ? "-" : "");
  AppendFixed(out, v.magnitude / 10.0, 1);
  out.append("℃");
  return out;
}

std::string FormatHumidity(std::uint16_t raw) {
  return Fixed(raw / 10.0, 1, "RH");
}

std::string FormatLevel(std::uint16_t raw) {
  return Fixed(raw / 1000.0, 3, "m");
}

std::string FormatAngle(std::uint16_t raw) {
  std::string out;
  AppendInt(out, static_cast<std::int16_t>(raw));
  out.append("°");
  return out;
}

std::string FormatTemperatureThreshold(std::uint16_t raw) {
  const SignedRaw v = SplitSign(raw);
  std::string out(v.negative ? "-" : "");
  AppendInt(out, v.magnitude / 10);
  return out;
}

std::string FormatTenthsCut(std::uint16_t raw) {
  std::string out;
  AppendInt(out, raw / 10u);
  return out;
}

std::string FormatAxisThreshold(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return Fixed(static_cast<double>(value), 2, {});
}

std::string FormatInt(std::int64_t value, int width) {
  std::string out;
  if (width >= 0) {
    AppendInt(out, value, width);
    return out;
  }
  // A negative width means left-justified, padded with spaces (the zero flag is then ignored).
  AppendInt(out, value);
  const std::size_t size = static_cast<std::size_t>(-static_cast<std::int64_t>(width));
  if (out.size() < size) out.append(size - out.size(), ' ');
  return out;
}

}  // namespace tarnwick
