#pragma once
// Configuration as the terminal holds it: always in the layout of its read reply, so a read
// returns exactly what the last write carried. Where the write layout differs from the reply
// layout (the liquid-level collector's variable-length writes, and the NB sides' 16-bit fields,
// which the replies carry least significant byte first) the write is converted here.
#include <cstdint>
#include <span>
#include <string>

#include "sim/bytes.h"

namespace tarnwick::sim {

inline constexpr std::size_t kRadioBlockBytes = 11;
inline constexpr std::size_t kNetworkAddressAt = 9;  // in the radio block
inline constexpr std::size_t kCommandArea = 32;      // fixed sensor command area of the replies
inline constexpr std::size_t kLevelLoraReplySize = 51;
inline constexpr std::size_t kLevelNbReplySize = 50;
inline constexpr std::size_t kSmokeNbSize = 10;

// Either the reply-layout bytes or why the write cannot be taken.
struct Converted {
  Bytes bytes;
  std::string error;
  [[nodiscard]] bool ok() const { return error.empty(); }
};

// The radio parameter block a terminal leaves the factory with: 434 MHz, "32ms", network 0,
// "Level7", and the given node address.
[[nodiscard]] Bytes DefaultRadioBlock(std::uint32_t nodeAddress);

[[nodiscard]] Bytes DefaultThConfig(std::uint32_t nodeAddress);         // 17 bytes
[[nodiscard]] Bytes DefaultSmokeLoraConfig(std::uint32_t nodeAddress);  // 12 bytes
[[nodiscard]] Bytes DefaultSmokeNbConfig(std::uint32_t deviceAddress);  // 10 bytes
[[nodiscard]] Bytes DefaultAngleConfig(std::uint32_t nodeAddress);      // 12 bytes
[[nodiscard]] Bytes DefaultLevelLoraConfig(std::uint32_t nodeAddress);  // 51 bytes
[[nodiscard]] Bytes DefaultLevelNbConfig(std::uint32_t deviceAddress);  // 50 bytes
[[nodiscard]] Bytes DefaultVibrationConfig(std::uint32_t nodeAddress);  // 28 bytes

// A LoRa write as a faulty unit takes it: the network address one higher (mod 256). A payload
// too short to hold the radio block is left as it is.
[[nodiscard]] Bytes WithNetworkAddressOneHigher(std::span<const std::uint8_t> payload);

// Smoke NB write (10 bytes, port MSB first) -> NB reply (port LSB first).
[[nodiscard]] Converted SmokeNbWriteToReply(std::span<const std::uint8_t> payload);
// Liquid-level LoRa write (19 + n bytes) -> 51-byte reply with the 32-byte command area.
[[nodiscard]] Converted LevelLoraWriteToReply(std::span<const std::uint8_t> payload);
// Liquid-level NB write (18 + c bytes, MSB first) -> 50-byte reply (16-bit fields LSB first).
[[nodiscard]] Converted LevelNbWriteToReply(std::span<const std::uint8_t> payload);

}  // namespace tarnwick::sim
