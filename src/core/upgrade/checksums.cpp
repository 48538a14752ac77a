/*
 * Computes the packet and image checks byte by byte, in unsigned arithmetic that wraps.
 */
#include "upgrade/checksums.h"

namespace tarnwick {

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      // The bit shifted out decides the XOR: 0x0001 becomes 0xA001, 0x0002 becomes 0x0001.
      crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                       : static_cast<std::uint16_t>(crc >> 1);
    }
  }
  return crc;
}

std::uint8_t ByteSum8(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t byte : bytes) sum += byte;
  return static_cast<std::uint8_t>(sum);
}

// Passing each result into the next call sums an image block by block.
std::uint32_t AddToSum32(std::uint32_t sum, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) sum += byte;
  return sum;
}

}  // namespace tarnwick
