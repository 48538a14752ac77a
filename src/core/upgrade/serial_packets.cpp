/*
 * Frames packets of the serial upgrade inside the caller's buffer. PutHeader and PutTrailer serve
 * both packet kinds, and PutTrailer needs the payload in place first, as it computes the CRC from
 * the buffer. The header is outside the CRC.
 */
#include "upgrade/serial_packets.h"

#include <algorithm>

#include "upgrade/checksums.h"

namespace tarnwick {

namespace {

void PutHeader(SerialPacketBuffer packet, std::uint8_t kind, std::uint8_t code,
               std::uint16_t length) {
  packet[0] = 0x5E;
  std::fill_n(packet.begin() + 1, 6, std::uint8_t{0xFF});
  packet[7] = kind;
  packet[8] = code;
  packet[9] = static_cast<std::uint8_t>(length >> 8);
  packet[10] = static_cast<std::uint8_t>(length);
}

void PutBigEndian32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

// CRC high byte first, then the 0A terminator; returns the packet length.
std::size_t PutTrailer(SerialPacketBuffer packet, std::size_t payloadSize) {
  const std::size_t at = kSerialDataOffset + payloadSize;
  const std::uint16_t crc = Crc16Modbus(packet.subspan(kSerialDataOffset, payloadSize));
  // Modbus RTU itself sends the low CRC byte first; the order here is the reverse and must stay
  // so.
  packet[at] = static_cast<std::uint8_t>(crc >> 8);
  packet[at + 1] = static_cast<std::uint8_t>(crc);
  packet[at + 2] = 0x0A;
  return at + 3;
}

}  // namespace

std::span<const std::uint8_t> FinishSerialDataPacket(SerialPacketBuffer packet, std::size_t n) {
  // Bounds the trailer: with 512 bytes the CRC takes 523 and 524 and 0A takes 525, the last byte
  // of the buffer.
  n = std::min(n, kImageBlockSize);
  PutHeader(packet, 0xB4, kSerialBlockCode, static_cast<std::uint16_t>(n));
  return packet.first(PutTrailer(packet, n));
}

std::span<const std::uint8_t> BuildSerialEndPacket(SerialPacketBuffer packet, std::uint32_t sum,
                                                   std::uint32_t size) {
  PutHeader(packet, 0xB5, kSerialFinalCode, 4);
  PutBigEndian32(&packet[kSerialDataOffset], sum);
  PutBigEndian32(&packet[kSerialDataOffset + 4], size);
  // The trailer is given the real payload size, 8, and not the header's 4, so the CRC covers both
  // numbers and lands at 19 and 20, making 22 bytes.
  return packet.first(PutTrailer(packet, 8));
}

}  // namespace tarnwick
