/*
 * Keeps waiting output sorted by due tick, then by order of scheduling, and releases it from the
 * front. Due expects the current tick and records when the bytes it hands out will have left the
 * line; the gap before the next item is measured from there.
 */
#include "sim/outbox.h"

#include <algorithm>

namespace tarnwick::sim {

namespace {

bool Unasked(OutKind kind) {
  return kind != OutKind::Reply;
}

}  // namespace

bool Outbox::Schedule(std::int64_t due, Bytes bytes, OutKind kind, bool keepGap) {
  bool dropped = false;
  if (Unasked(kind)) {
    const auto unasked =
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return Unasked(i.kind); });
    if (static_cast<std::size_t>(unasked) >= kMaxUnasked) {
      items_.erase(std::find_if(items_.begin(), items_.end(),
                                [](const Item& i) { return Unasked(i.kind); }));
      ++dropped_;
      dropped = true;
    }
  }
  Item item{due, seq_++, std::move(bytes), kind, keepGap};
  auto at = std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  items_.insert(at, std::move(item));
  return dropped;
}

std::vector<Outgoing> Outbox::Due(std::int64_t now) {
  std::vector<Outgoing> out;
  while (!items_.empty()) {
    Item& next = items_.front();
    if (next.due > now) break;
    // Later items wait behind this one, so output keeps its order.
    const std::int64_t gap = next.kind == OutKind::Reply ? replyGapTicks_ : kGapTicks;
    if (next.keepGap && sentAny_ && now < lineEnd_ + gap) break;
    lineEnd_ = now + TransmitTicks(next.bytes.size());
    sentAny_ = true;
    out.push_back({std::move(next.bytes), next.kind});
    items_.erase(items_.begin());
  }
  return out;
}

std::size_t Outbox::DropWaiting() {
  const std::size_t n = items_.size();
  items_.clear();
  return n;
}

std::int64_t Outbox::TransmitTicks(std::size_t bytes) const {
  // Bits times ticks per second, divided by the speed and rounded up. At 9600, 20 bytes give 20000
  // / 9600, so 3 ticks: sent at tick 100 they end at 103, and a 40-tick gap holds the next item
  // until 143.
  const std::int64_t bitsTimesTicks = static_cast<std::int64_t>(bytes) * 10 * 100;
  return (bitsTimesTicks + speed_ - 1) / speed_;
}

}  // namespace tarnwick::sim
