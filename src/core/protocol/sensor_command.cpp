/*
 * Parses command text in two passes, first collecting the hex digits and then pairing them, so
 * spaces may stand anywhere, even inside a byte: "0 103" gives 01 03.
 */
#include "protocol/sensor_command.h"

#include "protocol/field_schema.h"
#include "text/number_text.h"
#include "text/translate_noop.h"

namespace tarnwick {

EncodeResult<std::vector<std::uint8_t>> ParseSensorCommand(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (c == ' ') continue;
    if (HexDigitValue(c) < 0) {
      return EncodeError{label::kSensorCommand,
                         {QT_TRANSLATE_NOOP("core", "只能包含十六进制数字(0-9, A-F)和空格")},
                         kSensorCommandKey};
    }
    digits.push_back(c);
  }
  const std::size_t n = digits.size() / 2;  // a last unpaired digit is ignored
  // The limit also keeps the count within the single byte that CommandBytes gives it.
  if (n > kMaxSensorCommandBytes) {
    return EncodeError{label::kSensorCommand,
                       {QT_TRANSLATE_NOOP("core", "最多64字节(128个十六进制数字)")},
                       kSensorCommandKey};
  }
  // An empty text, or one of spaces, comes out as an empty command and not as an error.
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) {
    bytes[i] = static_cast<std::uint8_t>((HexDigitValue(digits[2 * i]) << 4) |
                                         HexDigitValue(digits[2 * i + 1]));
  }
  return bytes;
}

std::string FormatSensorCommand(std::span<const std::uint8_t> bytes) {
  return FormatHexBytes(bytes);
}

}  // namespace tarnwick
