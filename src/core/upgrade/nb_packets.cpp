/*
 * Frames NB packets inside the caller's buffer. The header and payload have to be in place before
 * PutTrailer runs, because its sum covers both. A data packet's payload is there before the call,
 * while the end packet's two numbers are written here.
 */
#include "upgrade/nb_packets.h"

#include <algorithm>

#include "upgrade/checksums.h"

namespace tarnwick {

namespace {

void PutHeader(NbPacketBuffer packet, std::uint8_t marker, std::uint16_t length) {
  packet[0] = 0xFA;
  packet[1] = 0x80;
  packet[2] = 0xEF;
  packet[3] = marker;
  packet[4] = static_cast<std::uint8_t>(length >> 8);
  packet[5] = static_cast<std::uint8_t>(length);
}

void PutBigEndian32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

// Sum of everything before it, then the 0D terminator; returns the packet length.
std::size_t PutTrailer(NbPacketBuffer packet, std::size_t payloadSize) {
  // For 512 data bytes the sum lands at 518 and 0D at 519, filling all 520 bytes; the end packet's
  // 8 give 14, 15 and a length of 16.
  const std::size_t at = kNbDataOffset + payloadSize;
  packet[at] = ByteSum8(packet.first(at));
  packet[at + 1] = 0x0D;
  return at + 2;
}

}  // namespace

std::span<const std::uint8_t> FinishNbDataPacket(NbPacketBuffer packet, std::uint8_t marker,
                                                 std::size_t n) {
  // Keeps the trailer inside the buffer, and the length field equal to the bytes framed.
  n = std::min(n, kImageBlockSize);
  PutHeader(packet, marker, static_cast<std::uint16_t>(n));
  return packet.first(PutTrailer(packet, n));
}

std::span<const std::uint8_t> BuildNbEndPacket(NbPacketBuffer packet, std::uint32_t size,
                                               std::uint32_t sum) {
  PutHeader(packet, kNbEndMarker, 8);
  PutBigEndian32(&packet[kNbDataOffset], size);
  PutBigEndian32(&packet[kNbDataOffset + 4], sum);
  return packet.first(PutTrailer(packet, 8));
}

}  // namespace tarnwick
