#pragma once
// Checks carried by the two upgrade protocols: CRC-16/MODBUS on serial-upgrade packets, an
// 8-bit sum on NB packets, and the 32-bit sum of the image that both end packets carry.
#include <cstdint>
#include <span>

namespace tarnwick {

// CRC-16/MODBUS: reflected polynomial 0xA001, start 0xFFFF, no final XOR.
// 01 03 00 04 00 01 gives 0xCBC5.
[[nodiscard]] std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

// Sum of the bytes modulo 256.
[[nodiscard]] std::uint8_t ByteSum8(std::span<const std::uint8_t> bytes);

// Adds every byte, as an unsigned value, to `sum`; wraps modulo 2^32.
[[nodiscard]] std::uint32_t AddToSum32(std::uint32_t sum, std::span<const std::uint8_t> bytes);

}  // namespace tarnwick
