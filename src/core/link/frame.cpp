/*
 * Builds and checks device frames, with one 8-bit sum serving both directions. Sending puts the
 * sum after the payload; checking recomputes it over everything before the last two bytes. An
 * oversized payload or a bad message comes back as a failure or an empty optional.
 */
#include "link/frame.h"

#include <numeric>
#include <string>

#include "protocol/frame_types.h"

namespace tarnwick {

std::uint8_t Sum8(std::span<const std::uint8_t> bytes) {
  // Adds in unsigned and keeps the low 8 bits: F0 + 20 = 110 gives 10.
  return static_cast<std::uint8_t>(std::accumulate(
      bytes.begin(), bytes.end(), 0u, [](unsigned a, std::uint8_t b) { return a + b; }));
}

Result<std::vector<std::uint8_t>> BuildFrame(std::uint8_t type, std::uint8_t code,
                                             std::optional<std::span<const std::uint8_t>> payload) {
  static constexpr std::uint8_t kNoPayload[1] = {0x00};
  std::span<const std::uint8_t> body =
      payload ? *payload : std::span<const std::uint8_t>(kNoPayload);
  // The limit also lets the size fit the single length byte.
  if (body.size() > kMaxPayload) {
    return Failure{"payload of " + std::to_string(body.size()) + " bytes; a frame holds " +
                   std::to_string(kMaxPayload) + " at most"};
  }

  std::vector<std::uint8_t> out;
  out.reserve(body.size() + kFrameOverhead);
  out = {kFrameStart,
         kCommandAddressByte,
         kCommandAddressByte,
         kCommandAddressByte,
         kCommandAddressByte,
         type,
         code,
         static_cast<std::uint8_t>(body.size())};
  out.insert(out.end(), body.begin(), body.end());
  // The sum covers everything so far, start byte included, and is taken before its own byte is
  // appended.
  out.push_back(Sum8(out));
  out.push_back(kFrameEnd);
  return out;
}

std::optional<FrameHeader> CheckFrame(std::span<const std::uint8_t> message) {
  const std::size_t n = message.size();
  // Also keeps the reads of message[5] and message[6] in range.
  if (n < kMinFrame) return std::nullopt;
  if (message[0] != kFrameStart || message[n - 1] != kFrameEnd) return std::nullopt;
  if (Sum8(message.first(n - 2)) != message[n - 2]) return std::nullopt;
  return FrameHeader{message[5], message[6]};
}

std::array<std::uint8_t, 6> AlarmAck(std::span<const std::uint8_t, 4> address) {
  return {kFrameStart, address[0], address[1], address[2], address[3], kFrameEnd};
}

}  // namespace tarnwick
