#pragma once
// Output waiting for its moment. Each item goes out in one write. Separate items keep a quiet
// gap between them longer than the tool's 300 ms framing rule, so two of them never merge into
// one message on the tool's side.
//
// Unasked output (reports, alarms, noise) is bounded: when kMaxUnasked such items already wait,
// the oldest waiting one is dropped and counted. Reports made faster than the line's spacing
// allows then arrive as a steady stream of the newest ones, never as a backlog minutes long.
// Replies are never dropped.
#include <cstdint>
#include <vector>

#include "sim/bytes.h"

namespace tarnwick::sim {

enum class OutKind { Reply, Report, Alarm, Noise };

struct Outgoing {
  Bytes bytes;
  OutKind kind = OutKind::Reply;
};

class Outbox {
 public:
  static constexpr std::int64_t kGapTicks = 40;  // 400 ms of silence after a message's last byte

  static constexpr std::size_t kMaxUnasked = 8;

  // `replyGapTicks`: the silence kept before a reply, kGapTicks unless a quicker answer is asked.
  explicit Outbox(int speed, std::int64_t replyGapTicks = kGapTicks)
      : speed_(speed > 0 ? speed : 9600), replyGapTicks_(replyGapTicks) {}

  // `keepGap` false: the item goes out at `due` even when that is too soon after the last one
  // (a reply split on purpose). Returns whether an older unasked item was dropped for room.
  bool Schedule(std::int64_t due, Bytes bytes, OutKind kind, bool keepGap = true);
  // What goes out at tick `now`, in order.
  [[nodiscard]] std::vector<Outgoing> Due(std::int64_t now);
  // Forgets everything waiting (the line was cut); returns how many items that was.
  std::size_t DropWaiting();
  [[nodiscard]] bool Empty() const { return items_.empty(); }
  [[nodiscard]] std::size_t Waiting() const { return items_.size(); }
  // Unasked items dropped so far because kMaxUnasked were already waiting.
  [[nodiscard]] std::uint64_t Dropped() const { return dropped_; }

 private:
  // Time the bytes take on the line: 10 bits per byte at the configured speed.
  [[nodiscard]] std::int64_t TransmitTicks(std::size_t bytes) const;

  struct Item {
    std::int64_t due;
    std::uint64_t seq;
    Bytes bytes;
    OutKind kind;
    bool keepGap;
  };
  std::vector<Item> items_;  // sorted by (due, seq)
  std::uint64_t seq_ = 0;
  std::int64_t lineEnd_ = 0;  // tick when the last item's bytes have left the line
  bool sentAny_ = false;
  std::uint64_t dropped_ = 0;
  int speed_;
  std::int64_t replyGapTicks_;
};

}  // namespace tarnwick::sim
