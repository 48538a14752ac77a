#include "sim/outbox.h"

#include <algorithm>

namespace tarnwick::sim {

void Outbox::Schedule(std::int64_t due, Bytes bytes, OutKind kind, bool keepGap) {
  Item item{due, seq_++, std::move(bytes), kind, keepGap};
  auto at = std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  items_.insert(at, std::move(item));
}

std::vector<Outgoing> Outbox::Due(std::int64_t now) {
  std::vector<Outgoing> out;
  while (!items_.empty()) {
    Item& next = items_.front();
    if (next.due > now) break;
    // Later items wait behind this one, so output keeps its order.
    if (next.keepGap && now < lineFreeAt_) break;
    lineFreeAt_ = now + TransmitTicks(next.bytes.size()) + kGapTicks;
    out.push_back({std::move(next.bytes), next.kind});
    items_.erase(items_.begin());
  }
  return out;
}

std::int64_t Outbox::TransmitTicks(std::size_t bytes) const {
  const std::int64_t bitsTimesTicks = static_cast<std::int64_t>(bytes) * 10 * 100;
  return (bitsTimesTicks + speed_ - 1) / speed_;
}

}  // namespace tarnwick::sim
