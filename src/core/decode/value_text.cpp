#include "decode/value_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tarnwick {
namespace {

constexpr std::uint16_t kSignBoundary = 0x7FFF;

// vsnprintf into a std::string of the exact length; the formats here are fixed and short, but a
// float's "%.2f" can run to 40-odd digits, so the size is never guessed.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...) {
  char small[64];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (needed < 0) {
    va_end(copy);
    return out;
  }
  if (static_cast<std::size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(needed));
  } else {
    out.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), format, copy);
    out.resize(static_cast<std::size_t>(needed));
  }
  va_end(copy);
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
  return Printf("%04d-%02d-%02d %02d:%02d:%02d:%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
}

std::string FormatBattery(std::uint16_t raw) {
  return Printf("%.1fv", raw / 10.0);
}

std::string FormatTemperature(std::uint16_t raw) {
  const SignedRaw v = SplitSign(raw);
  return Printf(v.negative ? "-%.1f℃" : "%.1f℃", v.magnitude / 10.0);
}

std::string FormatHumidity(std::uint16_t raw) {
  return Printf("%.1fRH", raw / 10.0);
}

std::string FormatLevel(std::uint16_t raw) {
  return Printf("%.3fm", raw / 1000.0);
}

std::string FormatAngle(std::uint16_t raw) {
  return Printf("%d°", static_cast<int>(static_cast<std::int16_t>(raw)));
}

std::string FormatTemperatureThreshold(std::uint16_t raw) {
  const SignedRaw v = SplitSign(raw);
  return Printf(v.negative ? "-%u" : "%u", v.magnitude / 10);
}

std::string FormatTenthsCut(std::uint16_t raw) {
  return Printf("%u", raw / 10u);
}

std::string FormatAxisThreshold(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return Printf("%.2f", static_cast<double>(value));
}

std::string FormatInt(std::int64_t value, int width) {
  return Printf("%0*lld", width, static_cast<long long>(value));
}

}  // namespace tarnwick
