#pragma once
// CRC-16/MODBUS: start 0xFFFF, reflected polynomial 0xA001, no final XOR.
#include <cstdint>
#include <span>

namespace tarnwick::sim {

[[nodiscard]] std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes);

}  // namespace tarnwick::sim
