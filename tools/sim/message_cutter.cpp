#include "sim/message_cutter.h"

#include <algorithm>
#include <utility>

namespace tarnwick::sim {

void MessageCutter::OnBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  const std::size_t room = kMaxMessage - std::min(kMaxMessage, buffer_.size());
  const auto kept = bytes.first(std::min(room, bytes.size()));
  buffer_.insert(buffer_.end(), kept.begin(), kept.end());
  idle_ = 0;
}

std::optional<Bytes> MessageCutter::Tick() {
  if (idle_ < 0) return std::nullopt;
  // Zero quiet ticks closes on the first tick after the bytes, like one.
  if (++idle_ < quietTicks_) return std::nullopt;
  idle_ = -1;
  return std::exchange(buffer_, {});
}

}  // namespace tarnwick::sim
