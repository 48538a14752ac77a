/*
 * Works bit by bit, lowest bit first, without a lookup table; an empty span returns the start
 * value 0xFFFF.
 */
#include "sim/crc16_modbus.h"

namespace tarnwick::sim {

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                      : static_cast<std::uint16_t>(crc >> 1);
    }
  }
  return crc;
}

}  // namespace tarnwick::sim
