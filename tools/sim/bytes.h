/*
 * Turns 16- and 32-bit unsigned integers into bytes and back by shifting, so the result does not
 * depend on the host's own byte order. The readers take an offset into a span, and the writers
 * append to the end of a vector.
 */
#pragma once
// Small byte helpers shared by the terminal models and the upgrade receivers.
#include <cstdint>
#include <span>
#include <vector>

namespace tarnwick::sim {

using Bytes = std::vector<std::uint8_t>;

inline std::uint16_t ReadU16Be(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
// The caller must have checked that at + 3 lies inside the span. Bytes 00 00 01 02 read as 258.
inline std::uint32_t ReadU32Be(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}
inline void PutU16Be(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
inline void PutU16Le(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32Be(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace tarnwick::sim
