#pragma once
// Packets of the NB collector upgrade:
//   data: FA, 80, EF, marker (00 first block, 01 every later one), N (2, big-endian),
//         N image bytes, 8-bit sum of everything before it, 0D;
//   end:  FA, 80, EF, FF, 00 08, image size (4), running sum (4), 8-bit sum of bytes 0..13, 0D.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "upgrade/upgrade_step.h"

namespace tarnwick {

inline constexpr std::size_t kNbDataOffset = 6;
inline constexpr std::size_t kNbPacketOverhead = 8;
inline constexpr std::size_t kNbPacketMax = kImageBlockSize + kNbPacketOverhead;  // 520
inline constexpr std::size_t kNbEndPacketSize = 16;
inline constexpr std::uint8_t kNbFirstMarker = 0x00;
inline constexpr std::uint8_t kNbNextMarker = 0x01;
inline constexpr std::uint8_t kNbEndMarker = 0xFF;
// Reply kinds (byte 2): EF is answered with the end packet when the image is exhausted, F3
// ends the transfer there without one.
inline constexpr std::uint8_t kNbKindEnd = 0xEF;
inline constexpr std::uint8_t kNbKindNoEnd = 0xF3;
inline constexpr std::size_t kNbReplyKindOffset = 2;
inline constexpr std::size_t kNbReplyLettersOffset = 4;
inline constexpr std::uint8_t kNbReplyStart = 0xFA;
inline constexpr std::uint8_t kNbReplyEnd = 0x0D;
// The letters a reply acts on: send the next block, check failed, upgrade complete.
inline constexpr std::array<std::string_view, 3> kNbReplyLetters = {"ACK", "DCK", "ECK"};

using NbPacketBuffer = std::span<std::uint8_t, kNbPacketMax>;

// The n data bytes (1 to 512) are already at kNbDataOffset; fills in the rest and returns the
// packet.
[[nodiscard]] std::span<const std::uint8_t> FinishNbDataPacket(NbPacketBuffer packet,
                                                               std::uint8_t marker, std::size_t n);

// Builds the end packet at the start of the buffer and returns it.
[[nodiscard]] std::span<const std::uint8_t> BuildNbEndPacket(NbPacketBuffer packet,
                                                             std::uint32_t size, std::uint32_t sum);

}  // namespace tarnwick
