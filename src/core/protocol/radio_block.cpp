#include "protocol/radio_block.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace tarnwick {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') {
    d = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    d = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    d = c - 'A' + 10;
  }
  return d < base ? d : -1;
}

// For a number text (no sign, no "0x") that from_chars found out of range: true if its
// magnitude is too large (strtod gives HUGE_VAL), false if too small (strtod gives about 0).
bool Overflowed(std::string_view s, bool hex) {
  const int base = hex ? 16 : 10;
  long long int_digits = 0;  // significant digits before the point
  long long frac_zeros = 0;  // zeros after the point before the first nonzero digit
  bool nonzero = false;
  bool point = false;
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    const int d = DigitValue(c, base);
    if (d < 0) break;
    if (!point) {
      if (nonzero || d != 0) {
        nonzero = true;
        ++int_digits;
      }
    } else if (!nonzero) {
      if (d == 0) {
        ++frac_zeros;
      } else {
        nonzero = true;
      }
    }
  }
  long long exp = 0;
  if (i < s.size() && (hex ? (s[i] == 'p' || s[i] == 'P') : (s[i] == 'e' || s[i] == 'E'))) {
    ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (exp < 1'000'000'000) exp = exp * 10 + (s[i] - '0');
    }
    if (neg) exp = -exp;
  }
  const long long mag = int_digits > 0 ? int_digits : -frac_zeros;
  return (hex ? mag * 4 : mag) + exp > 0;
}

double ParseUnsigned(std::string_view s, bool hex) {
  double v = 0.0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  const auto r =
      std::from_chars(first, last, v, hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ec == std::errc()) return v;
  if (r.ec == std::errc::result_out_of_range) {
    return Overflowed(std::string_view(first, static_cast<std::size_t>(r.ptr - first)), hex)
               ? std::numeric_limits<double>::infinity()
               : 0.0;
  }
  return 0.0;  // no number at all
}

EncodeError NoSelection(const char* field, int control) {
  return EncodeError{field, "未选择有效的选项", control};
}

}  // namespace

std::int32_t TextToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  constexpr long long kLimit = 2147483648LL;  // enough to know the value is out of range
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v <= kLimit) v = v * 10 + (text[i] - '0');
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

double TextToDouble(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  std::string_view rest = text.substr(i);
  // from_chars takes a '-' of its own, strtod takes one sign only.
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) return 0.0;
  double v = 0.0;
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    std::string_view digits = rest.substr(2);
    // strtod reads "0x" without hex digits as the number 0 followed by the letter x.
    v = (!digits.empty() && digits[0] != '+' && digits[0] != '-') ? ParseUnsigned(digits, true)
                                                                  : 0.0;
  } else {
    v = ParseUnsigned(rest, false);
  }
  return neg ? -v : v;
}

std::string FormatAddress8(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(v));
  return buf;
}

std::string FormatFrequencyRegister(std::uint32_t reg24) {
  const double m = static_cast<double>(reg24 & 0xFFFFFFu) / 1000000.0 * kFrequencyDecodeStep;
  const auto w = static_cast<std::int64_t>(m);
  const auto h = static_cast<std::int64_t>((m - static_cast<double>(w)) * 100.0);
  const double shown = static_cast<double>(w) + static_cast<double>(h) / 100.0;
  // to_chars, not printf: the C locale's decimal separator must not turn "." into ",".
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

RadioView DecodeRadioBlock(std::span<const std::uint8_t, 11> block) {
  RadioView view;
  const std::uint32_t node = (std::uint32_t{block[0]} << 24) | (std::uint32_t{block[1]} << 16) |
                             (std::uint32_t{block[2]} << 8) | std::uint32_t{block[3]};
  view.nodeAddress = FormatAddress8(static_cast<std::int32_t>(node));
  view.frequency = FormatFrequencyRegister((std::uint32_t{block[4]} << 16) |
                                           (std::uint32_t{block[5]} << 8) | block[6]);
  const int a = block[7];
  const int b = block[8];
  int entry = a - 7;
  if (a == 12 && b == 8) {
    entry = 4;
  } else if (a == 12 && b == 7) {
    entry = 5;
  }
  view.breathingEntry = (entry >= 0 && entry < kBreathingEntries) ? entry : -1;
  view.networkAddress = std::to_string(block[9]);
  view.powerEntry = block[10] < kPowerEntries ? block[10] : -1;
  return view;
}

EncodeResult<std::int32_t> EncodeFrequencyRegister(std::string_view text) {
  const double f = TextToDouble(text);
  const double v = f / kFrequencyEncodeStep * 1000000.0;
  // Cutting toward zero keeps every v in (-2^31 - 1, 2^31) inside int32; NaN fails both tests.
  if (!(v > -2147483649.0 && v < 2147483648.0)) {
    return EncodeError{label::kFrequency, "频率超出范围", 1005};
  }
  return static_cast<std::int32_t>(v);
}

EncodeResult<RadioBlock> EncodeRadioBlock(const RadioControls& controls) {
  const auto reg = EncodeFrequencyRegister(controls.frequency);
  if (const EncodeError* e = ErrorOf(reg)) return *e;
  if (controls.breathingEntry < 0 || controls.breathingEntry >= kBreathingEntries) {
    return NoSelection(label::kBreathing, 1000);
  }
  if (controls.powerEntry < 0 || controls.powerEntry >= kPowerEntries) {
    return NoSelection(label::kPower, 1002);
  }
  const auto node = static_cast<std::uint32_t>(TextToInt(controls.nodeAddress));
  const auto r = static_cast<std::uint32_t>(std::get<std::int32_t>(reg));
  const auto& breathing = kBreathingTable[static_cast<std::size_t>(controls.breathingEntry)];
  return RadioBlock{static_cast<std::uint8_t>(node >> 24),
                    static_cast<std::uint8_t>(node >> 16),
                    static_cast<std::uint8_t>(node >> 8),
                    static_cast<std::uint8_t>(node),
                    static_cast<std::uint8_t>(r >> 16),
                    static_cast<std::uint8_t>(r >> 8),
                    static_cast<std::uint8_t>(r),
                    breathing[0],
                    breathing[1],
                    static_cast<std::uint8_t>(TextToInt(controls.networkAddress)),
                    static_cast<std::uint8_t>(controls.powerEntry)};
}

}  // namespace tarnwick
