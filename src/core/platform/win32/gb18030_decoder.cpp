#include "decode/gb18030_decoder.h"

#include "wide_text.h"

namespace tarnwick {
namespace {

constexpr UINT kGb18030 = 54936;

bool In(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// How many bytes the GB18030 sequence at `at` takes by its shape (1, 2 or 4); 0 when the
// bytes there start no sequence or it is cut off at the end.
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  const std::size_t left = bytes.size() - at;
  if (byte(0) < 0x80) return 1;
  if (!In(byte(0), 0x81, 0xFE) || left < 2) return 0;
  if (In(byte(1), 0x40, 0x7E) || In(byte(1), 0x80, 0xFE)) return 2;
  if (!In(byte(1), 0x30, 0x39) || left < 4) return 0;
  return In(byte(2), 0x81, 0xFE) && In(byte(3), 0x30, 0x39) ? 4 : 0;
}

}  // namespace

// Each sequence is converted on its own, so a byte that starts none (or one the code page has
// no character for) becomes U+FFFD and decoding goes on after it, as with iconv elsewhere.
std::string DecodeGb18030(std::string_view bytes) {
  if (!::IsValidCodePage(kGb18030)) return AsciiOnly(bytes);
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, at);
    wchar_t wide[4];
    const int n = length == 0
                      ? 0
                      : ::MultiByteToWideChar(kGb18030, MB_ERR_INVALID_CHARS, bytes.data() + at,
                                              static_cast<int>(length), wide, 4);
    if (n <= 0) {
      out += kReplacement;
      ++at;
      continue;
    }
    out += win32::Utf8(std::wstring(wide, static_cast<std::size_t>(n)));
    at += length;
  }
  return out;
}

}  // namespace tarnwick
