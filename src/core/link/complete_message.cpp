/*
 * Recognises messages by their content alone, at the start of a span of received bytes. The two
 * length checks return the whole size of a message, so the framing can step over it and test what
 * follows. NB replies carry no length, so their check only spots a likely start. Nothing is kept
 * between calls, so the same bytes can be tested again once more have arrived.
 */
#include "link/complete_message.h"

#include <algorithm>

#include "link/frame.h"
#include "protocol/frame_types.h"
#include "upgrade/checksums.h"
#include "upgrade/nb_packets.h"

namespace tarnwick {

namespace {

constexpr std::size_t kReplyHeader = 11;  // 5E, six FF, marker, code, 2-byte length
constexpr std::size_t kReplyTrailer = 3;  // CRC (2), 0A
constexpr std::size_t kFrameLengthAt = 7;

}  // namespace

std::size_t CompleteFrameLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() <= kFrameLengthAt || bytes[0] != kFrameStart) return 0;
  // The length byte counts only the payload: 1 gives 11 bytes, with the sum at index 9 and the end
  // byte at 10.
  const std::size_t total = bytes[kFrameLengthAt] + kFrameOverhead;
  if (bytes.size() < total || bytes[total - 1] != kFrameEnd) return 0;
  if (Sum8(bytes.first(total - 2)) != bytes[total - 2]) return 0;
  return total;
}

std::size_t CompleteSerialReplyLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kReplyHeader + kReplyTrailer || bytes[0] != kSerialReplyStart) return 0;
  if (!std::all_of(bytes.begin() + 1, bytes.begin() + 7, [](std::uint8_t b) { return b == 0xFF; }))
    return 0;
  // Bytes 00 02 give n = 2 and 16 bytes in all: CRC at 13 and 14, 0A at 15.
  const std::size_t n = (std::size_t{bytes[9]} << 8) | bytes[10];
  const std::size_t total = kReplyHeader + n + kReplyTrailer;
  if (bytes.size() < total || bytes[total - 1] != kSerialReplyEnd) return 0;
  const std::uint16_t crc = Crc16Modbus(bytes.subspan(kReplyHeader, n));
  const std::uint16_t carried =
      static_cast<std::uint16_t>((bytes[kReplyHeader + n] << 8) | bytes[kReplyHeader + n + 1]);
  return crc == carried ? total : 0;
}

bool NbReplyStartsAt(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kNbReplyLettersOffset + 3 || bytes[0] != kNbReplyStart) return false;
  const std::uint8_t kind = bytes[kNbReplyKindOffset];
  if (kind != kNbKindEnd && kind != kNbKindNoEnd) return false;
  const auto at = bytes.subspan(kNbReplyLettersOffset, 3);
  return std::any_of(kNbReplyLetters.begin(), kNbReplyLetters.end(), [&](std::string_view l) {
    return std::equal(at.begin(), at.end(), l.begin(), l.end(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
  });
}

}  // namespace tarnwick
