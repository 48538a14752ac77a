/*
 * Makes outside text fit to show by walking it one code point at a time: SequenceAt decodes and
 * checks, then ShownValue copies or replaces. The walk stops at the character limit, so a huge
 * text costs no more than a short one.
 */
#include "text/shown_value.h"

#include <cstdint>

namespace tarnwick {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";     // U+2026

// The length of the valid UTF-8 sequence at `i` and its code point; 0 when none starts there.
std::size_t SequenceAt(std::string_view s, std::size_t i, std::uint32_t& code) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past the last code point: E0 80 80 decodes to 0,
  // below the 0x800 a three-byte form needs.
  if (code < kLeast[len] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

bool IsControl(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string ShownValue(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Tested only while text remains, so a text of exactly maxChars characters gets no ellipsis.
    if (chars == maxChars) {
      out += kEllipsis;
      break;
    }
    std::uint32_t code = 0;
    const std::size_t len = SequenceAt(text, i, code);
    if (len == 0 || IsControl(code)) {
      out += kReplacement;
      // An invalid byte is skipped alone, so decoding picks up again at the next byte.
      i += len == 0 ? 1 : len;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
    ++chars;
  }
  return out;
}

}  // namespace tarnwick
