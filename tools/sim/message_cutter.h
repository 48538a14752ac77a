#pragma once
// The terminal side of the silence rule: bytes gather into one message until a number of quiet
// ticks of 10 ms pass without a new byte (30 as the real terminal; fewer when a benchmark asks
// for quicker answers). Unlike the tool's receive buffer it has no 1024-byte ring, so a long
// burst arrives whole instead of wrapping.
#include <cstdint>
#include <optional>
#include <span>

#include "link/framing.h"
#include "sim/bytes.h"

namespace tarnwick::sim {

class MessageCutter {
 public:
  // Messages longer than this are cut at the limit, so a runaway line cannot grow memory.
  static constexpr std::size_t kMaxMessage = 64 * 1024;

  explicit MessageCutter(std::int64_t quietTicks = kQuietTicks) : quietTicks_(quietTicks) {}

  void OnBytes(std::span<const std::uint8_t> bytes);
  // One 10 ms tick; returns the message when this tick closes it.
  [[nodiscard]] std::optional<Bytes> Tick();
  [[nodiscard]] bool Gathering() const { return idle_ >= 0; }

 private:
  Bytes buffer_;
  std::int64_t quietTicks_;
  std::int64_t idle_ = -1;  // -1 idle, else ticks since the last byte
};

}  // namespace tarnwick::sim
