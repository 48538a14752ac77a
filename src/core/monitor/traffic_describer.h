#pragma once
// What one message on the line means, in the interface's words: frame type and code named, the
// check result, upgrade packets with their block numbers, the terminal's replies, or garbage.
// The traffic monitor, the journal and the simulator's trace all describe through it.
//
// Guard values (the payload of the enter-upgrade and test commands) never leave it: their bytes
// and the frame's sum, which would give them away, read "**" in the hex, and the words do not
// mention them.
//
// It keeps the block count of a running upgrade (the serial data packets carry no number), so
// use one describer per line, fed every message in both directions in the order they crossed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/core_message.h"

namespace tarnwick {

enum class TrafficDirection : std::uint8_t {
  ToTerminal,    // written by the tool ("发")
  FromTerminal,  // received by the tool ("收")
};

enum class TrafficKind : std::uint8_t {
  Report,   // sent by the terminal unasked: reports and alarms
  Command,  // a command frame or an alarm acknowledgement from the tool
  Reply,    // the terminal's answer to a command
  Upgrade,  // firmware upgrade packets and their replies
  Error,    // a failed check, a truncated message, bytes that are no message at all
};

struct TrafficDescription {
  TrafficKind kind = TrafficKind::Error;
  std::string hex;    // upper-case bytes separated by spaces, guard bytes "**"
  std::string words;  // what it means
  // The same words piece by piece (fixed texts marked for translation, data as arguments):
  // the pieces' texts one after another are `words`.
  std::vector<CoreMessage> phrases;
};

class TrafficDescriber {
 public:
  // Device frames are at most 256 bytes and are shown whole; longer messages (upgrade packets)
  // show their first bytes, then the last one and the count.
  static constexpr std::size_t kHexShown = 256;

  explicit TrafficDescriber(std::size_t hexShown = kHexShown) : hexShown_(hexShown) {}

  [[nodiscard]] TrafficDescription Describe(TrafficDirection direction,
                                            std::span<const std::uint8_t> message);

  // Forgets the block counts (a new line, a port opened again).
  void Reset();

 private:
  std::vector<CoreMessage> DescribeSerialUpgrade(TrafficDirection direction,
                                                 std::span<const std::uint8_t> m,
                                                 TrafficKind& kind);
  std::vector<CoreMessage> DescribeNbUpgrade(TrafficDirection direction,
                                             std::span<const std::uint8_t> m, TrafficKind& kind);

  std::size_t hexShown_;
  int serialBlock_ = 0;  // data packets sent since the last end packet
  int nbBlock_ = 0;
};

// The hex of a message as the describer shows it: guard bytes masked, and beyond `maxShown`
// bytes " ... <last> (<n> bytes)".
[[nodiscard]] std::string MaskedHex(std::span<const std::uint8_t> message,
                                    std::size_t maxShown = TrafficDescriber::kHexShown);

}  // namespace tarnwick
