#pragma once
// A readable account of what crosses the line: each message in hex with what it means.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick::sim {

enum class Direction {
  ToTerminal,  // written by the tool, read by the simulator ("RX")
  FromTerminal,
};

// Upper-case hex bytes separated by spaces; beyond `maxShown` bytes the rest is summarised.
[[nodiscard]] std::string HexBytes(std::span<const std::uint8_t> bytes, std::size_t maxShown = 64);

[[nodiscard]] std::string_view TypeName(std::uint8_t type);
// Name of the operation or report a frame code stands for within a frame type.
[[nodiscard]] std::string CodeName(std::uint8_t type, std::uint8_t code);

// What a whole message means: a device frame (type and code names), an alarm
// acknowledgement, an upgrade packet or reply, or noise.
[[nodiscard]] std::string Describe(std::span<const std::uint8_t> message, Direction direction);

// "RX <hex>  | <meaning>" or "TX ...".
[[nodiscard]] std::string TraceLine(std::span<const std::uint8_t> message, Direction direction);

}  // namespace tarnwick::sim
