#include "text/number_text.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace tarnwick {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c, int base) {
  const int d = HexDigitValue(c);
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

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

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

namespace {

// `text` without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

Result<std::int64_t, NumberFault> ParseWholeNumber(std::string_view text, std::int64_t lo,
                                                   std::int64_t hi) {
  text = Trimmed(text);
  if (text.empty()) return NumberFault::Empty;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return NumberFault::NotNumber;
  // Past this many the value is out of any range a field takes: stop adding (unsigned, so the
  // last step cannot overflow), keep checking digits.
  constexpr std::uint64_t kCap = 1'000'000'000'000'000'000;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return NumberFault::NotNumber;
    if (magnitude < kCap) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (magnitude >= kCap) return NumberFault::OutOfRange;
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  const std::int64_t value = negative ? -signedMagnitude : signedMagnitude;
  if (value < lo || value > hi) return NumberFault::OutOfRange;
  return value;
}

Result<double, NumberFault> ParseDecimalNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return NumberFault::Empty;
  std::string_view body = text;
  if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
  bool point = false;
  bool digit = false;
  for (const char c : body) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return NumberFault::NotNumber;
    }
  }
  if (!digit) return NumberFault::NotNumber;
  return TextToDouble(text);
}

std::string FormatHexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
    out += ' ';
  }
  return out;
}

}  // namespace tarnwick
