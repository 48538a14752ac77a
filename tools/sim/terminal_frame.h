#pragma once
// Frames in the terminal-to-tool direction: like a command frame, but carrying the terminal's
// own address where commands carry FF FF FF FF.
#include <cstdint>
#include <span>

#include "sim/bytes.h"

namespace tarnwick::sim {

// An empty payload is sent in the no-payload form (length 1, 00), as the tool does.
// Payloads longer than 246 bytes are cut: the tool stages frames in 256 bytes.
[[nodiscard]] Bytes BuildTerminalFrame(std::uint32_t address, std::uint8_t type, std::uint8_t code,
                                       std::span<const std::uint8_t> payload);

// The 6-byte alarm acknowledgement the tool sends back for this address.
[[nodiscard]] Bytes ExpectedAlarmAck(std::uint32_t address);

}  // namespace tarnwick::sim
