#pragma once
// Packets of the serial upgrade:
//   data: 5E, FF x6, B4, 05, N (2, big-endian), N image bytes, CRC of the data (high byte
//         first), 0A;
//   end:  5E, FF x6, B5, 06, 00 04, running sum (4), image size (4), CRC of those eight bytes
//         (high byte first), 0A. The length field says 4 although eight bytes follow; the
//         terminal expects it so.
#include <cstdint>
#include <span>

#include "upgrade/upgrade_step.h"

namespace tarnwick {

inline constexpr std::size_t kSerialDataOffset = 11;
inline constexpr std::size_t kSerialPacketOverhead = 14;
inline constexpr std::size_t kSerialPacketMax = kImageBlockSize + kSerialPacketOverhead;  // 526
inline constexpr std::size_t kSerialEndPacketSize = 22;
inline constexpr std::uint8_t kSerialBlockCode = 0x05;
inline constexpr std::uint8_t kSerialFinalCode = 0x06;
// Offsets in a reply: its code, and the result of a block reply (0x01 lets the next block go).
inline constexpr std::size_t kSerialReplyCodeOffset = 8;
inline constexpr std::size_t kSerialReplyResultOffset = 11;
inline constexpr std::uint8_t kSerialBlockAccepted = 0x01;

using SerialPacketBuffer = std::span<std::uint8_t, kSerialPacketMax>;

// The n data bytes (1 to 512) are already at kSerialDataOffset; fills in the rest and returns
// the packet.
[[nodiscard]] std::span<const std::uint8_t> FinishSerialDataPacket(SerialPacketBuffer packet,
                                                                   std::size_t n);

// Builds the end packet at the start of the buffer and returns it.
[[nodiscard]] std::span<const std::uint8_t> BuildSerialEndPacket(SerialPacketBuffer packet,
                                                                 std::uint32_t sum,
                                                                 std::uint32_t size);

}  // namespace tarnwick
