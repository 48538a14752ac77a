#pragma once
// The terminal side of the silence rule: bytes gather into one message until 30 ticks of 10 ms
// pass without a new byte. Unlike the tool's receive buffer it has no 1024-byte ring, so a long
// burst arrives whole instead of wrapping.
#include <cstdint>
#include <optional>
#include <span>

#include "sim/bytes.h"

namespace tarnwick::sim {

class MessageCutter {
 public:
  // Messages longer than this are cut at the limit, so a runaway line cannot grow memory.
  static constexpr std::size_t kMaxMessage = 64 * 1024;

  void OnBytes(std::span<const std::uint8_t> bytes);
  // One 10 ms tick; returns the message when this tick closes it.
  [[nodiscard]] std::optional<Bytes> Tick();
  [[nodiscard]] bool Gathering() const { return idle_ >= 0; }

 private:
  Bytes buffer_;
  int idle_ = -1;  // -1 idle, else ticks since the last byte
};

}  // namespace tarnwick::sim
