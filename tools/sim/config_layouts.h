#pragma once
// Configuration as the terminal holds it: always in the layout of its read reply, so a read
// returns exactly what the last write carried. Where the write layout differs from the reply
// layout (the liquid-level collector's variable-length writes, and the NB sides' 16-bit fields,
// which the replies carry least significant byte first) the write is converted here, by the
// places the settings' description gives in both.
#include <cstdint>
#include <span>
#include <string>

#include "kind/terminal_kind.h"
#include "protocol/field_schema.h"
#include "sim/bytes.h"

namespace tarnwick::sim {

inline constexpr std::size_t kRadioBlockBytes = 11;
inline constexpr std::size_t kNetworkAddressAt = setting_fields::kNetwork.encoding.write.at;
inline constexpr std::size_t kCommandArea = kSensorCommandArea;  // of the liquid-level replies
inline constexpr std::size_t kLevelLoraReplySize = 51;
inline constexpr std::size_t kLevelNbReplySize = 50;

// Either the reply-layout bytes or why the write cannot be taken.
struct Converted {
  Bytes bytes;
  std::string error;
  [[nodiscard]] bool ok() const { return error.empty(); }
};

// The configuration a side leaves the factory with, in its reply layout: the pages' defaults,
// the terminal's own node or device address, and on an NB side the server 10.1.2.3.
[[nodiscard]] Bytes FactoryConfig(TerminalKind kind, RadioSide side, std::uint32_t address);

// The radio parameter block a terminal leaves the factory with: 434 MHz, "32ms", network 0,
// "Level7", and the given node address.
[[nodiscard]] Bytes DefaultRadioBlock(std::uint32_t nodeAddress);

// A LoRa write as a faulty unit takes it: the network address one higher (mod 256). A payload
// too short to hold the radio block is left as it is.
[[nodiscard]] Bytes WithNetworkAddressOneHigher(std::span<const std::uint8_t> payload);

// A write of the side in the layout of its reply, by the side's description: each field moved
// from its place in the write to its place in the reply, the NB sides' 16-bit fields turned
// least significant byte first, a sensor command spread over its 32-byte area. Refused when
// the size does not match the description or the command does not fit its area.
[[nodiscard]] Converted WriteToReply(TerminalKind kind, RadioSide side,
                                     std::span<const std::uint8_t> payload);

// Smoke NB write (10 bytes, port MSB first) -> NB reply (port LSB first).
[[nodiscard]] Converted SmokeNbWriteToReply(std::span<const std::uint8_t> payload);
// Liquid-level LoRa write (19 + n bytes) -> 51-byte reply with the 32-byte command area.
[[nodiscard]] Converted LevelLoraWriteToReply(std::span<const std::uint8_t> payload);
// Liquid-level NB write (18 + c bytes, MSB first) -> 50-byte reply (16-bit fields LSB first).
[[nodiscard]] Converted LevelNbWriteToReply(std::span<const std::uint8_t> payload);

}  // namespace tarnwick::sim
