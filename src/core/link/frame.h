#pragma once
// Device frames: 5E, address (4), type, code, length n, payload (n), 8-bit sum, 16.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"

namespace tarnwick {

inline constexpr std::size_t kFrameOverhead = 10;
// The frame is staged in 256 bytes, so 246 payload bytes is the most a frame can carry.
inline constexpr std::size_t kMaxPayload = 246;
// Shorter messages cannot hold a type and a code.
inline constexpr std::size_t kMinFrame = 7;

// A command frame to the terminal; with no payload it takes the no-payload form (length 1, 00).
// A payload longer than kMaxPayload is refused, and nothing is built.
[[nodiscard]] Result<std::vector<std::uint8_t>> BuildFrame(
    std::uint8_t type, std::uint8_t code,
    std::optional<std::span<const std::uint8_t>> payload = {});

struct FrameHeader {
  std::uint8_t type;
  std::uint8_t code;
};

// Start, end and sum are checked; the address and the length byte are not.
[[nodiscard]] std::optional<FrameHeader> CheckFrame(std::span<const std::uint8_t> message);

[[nodiscard]] std::uint8_t Sum8(std::span<const std::uint8_t> bytes);

// 5E, the four address bytes of the alarm report, 16.
[[nodiscard]] std::array<std::uint8_t, 6> AlarmAck(std::span<const std::uint8_t, 4> address);

}  // namespace tarnwick
