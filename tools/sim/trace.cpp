/*
 * Formats one message as a line of trace, taking both the hex and the meaning from a single
 * describer call.
 */
#include "sim/trace.h"

namespace tarnwick::sim {

std::string TraceLine(TrafficDescriber& describer, std::span<const std::uint8_t> message,
                      Direction direction) {
  const TrafficDescription d = describer.Describe(direction, message);
  return std::string(direction == Direction::ToTerminal ? "RX " : "TX ") + d.hex + "  | " + d.words;
}

}  // namespace tarnwick::sim
