#pragma once
// A readable account of what crosses the line: each message in hex with what it means, in the
// tool's own words (the describer the traffic monitor and the journal use), guard bytes masked.
#include <cstdint>
#include <span>
#include <string>

#include "monitor/traffic_describer.h"

namespace tarnwick::sim {

// ToTerminal: written by the tool, read by the simulator ("RX"); FromTerminal: "TX".
using Direction = TrafficDirection;

// Upper-case hex bytes separated by spaces, guard bytes masked; beyond `maxShown` bytes the
// rest is summarised.
[[nodiscard]] inline std::string HexBytes(std::span<const std::uint8_t> bytes,
                                          std::size_t maxShown = 64) {
  return MaskedHex(bytes, maxShown);
}

// "RX <hex>  | <meaning>" or "TX ...". The describer counts upgrade blocks, so one simulator
// keeps one for its line.
[[nodiscard]] std::string TraceLine(TrafficDescriber& describer,
                                    std::span<const std::uint8_t> message, Direction direction);

}  // namespace tarnwick::sim
