#pragma once
// Text replies (firmware versions): bounded by the terminal kind's text buffer and converted from
// the terminals' GB18030 (a superset of GBK and ASCII) to UTF-8.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

// Text buffer sizes, including the terminating zero.
inline constexpr std::size_t kShortTextBuffer = 64;  // temperature/humidity, smoke, angle
inline constexpr std::size_t kLongTextBuffer = 128;  // liquid level, vibration

// The text of a reply: the first min(length byte, buffer - 1) received payload bytes, up to
// the first zero byte, as UTF-8. Bytes the frame does not hold are never read.
[[nodiscard]] std::string ReplyText(std::span<const std::uint8_t> payload, std::uint8_t lengthByte,
                                    std::size_t bufferSize);

// GB18030 to UTF-8. ASCII passes through unchanged; a byte that starts no valid sequence, or
// a sequence cut off at the end, becomes U+FFFD and decoding goes on after it.
[[nodiscard]] std::string Gb18030ToUtf8(std::string_view bytes);

}  // namespace tarnwick
