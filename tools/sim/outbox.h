#pragma once
// Output waiting for its moment. Each item goes out in one write. Separate items keep a quiet
// gap between them longer than the tool's 300 ms framing rule, so two of them never merge into
// one message on the tool's side.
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

  explicit Outbox(int speed) : speed_(speed > 0 ? speed : 9600) {}

  // `keepGap` false: the item goes out at `due` even when that is too soon after the last one
  // (a reply split on purpose).
  void Schedule(std::int64_t due, Bytes bytes, OutKind kind, bool keepGap = true);
  // What goes out at tick `now`, in order.
  [[nodiscard]] std::vector<Outgoing> Due(std::int64_t now);
  [[nodiscard]] bool Empty() const { return items_.empty(); }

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
  std::int64_t lineFreeAt_ = 0;
  int speed_;
};

}  // namespace tarnwick::sim
