#include "protocol/sensor_command.h"

namespace tarnwick {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

EncodeResult<std::vector<std::uint8_t>> ParseSensorCommand(std::string_view text, int control) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (c == ' ') continue;
    if (HexValue(c) < 0) {
      return EncodeError{label::kSensorCommand, "只能包含十六进制数字(0-9, A-F)和空格", control};
    }
    digits.push_back(c);
  }
  const std::size_t n = digits.size() / 2;  // a last unpaired digit is ignored
  if (n > kMaxSensorCommandBytes) {
    return EncodeError{label::kSensorCommand, "最多64字节(128个十六进制数字)", control};
  }
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) {
    bytes[i] =
        static_cast<std::uint8_t>((HexValue(digits[2 * i]) << 4) | HexValue(digits[2 * i + 1]));
  }
  return bytes;
}

std::string FormatSensorCommand(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
    out.push_back(' ');
  }
  return out;
}

}  // namespace tarnwick
