/*
 * Cuts a text reply down to its usable bytes, then converts it to UTF-8. ReplyText sets the bounds
 * and Gb18030ToUtf8 converts, skipping the table decoder for plain ASCII.
 */
#include "decode/version_text.h"

#include <algorithm>

#include "decode/gb18030_decoder.h"

namespace tarnwick {
namespace {

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string ReplyText(std::span<const std::uint8_t> payload, std::uint8_t lengthByte,
                      std::size_t bufferSize) {
  // Guards bufferSize - 1 below, which would wrap to a huge value.
  if (bufferSize == 0) return {};
  // The terminal's length byte may claim more than its buffer holds, or more than it sent.
  const std::size_t count =
      std::min({static_cast<std::size_t>(lengthByte), bufferSize - 1, payload.size()});
  // With length byte 200, a buffer of 64 and 80 bytes received, count is 63.
  const auto bytes = payload.first(count);
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<std::size_t>(end - bytes.begin()));
  return Gb18030ToUtf8(raw);
}

std::string Gb18030ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  return DecodeGb18030(bytes);
}

}  // namespace tarnwick
