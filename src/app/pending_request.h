#pragma once
// The one command a page is waiting on ("...." in the status pane): which it was, and until when
// an answer may come. A later command replaces it; a received frame of the same type and code
// answers it. The owner asks Expire() on its tick with the time of its monotonic clock.
#include <chrono>
#include <cstdint>
#include <optional>

#include "kind/page_commands.h"
#include "link/reply_watchdog.h"
#include "settings/setting_table.h"

namespace tarnwick {

struct AwaitedCommand {
  const PageCommand* command = nullptr;  // a row of the kinds' command table, never null

  [[nodiscard]] std::uint8_t Type() const;
  [[nodiscard]] std::uint8_t Code() const { return command->code; }
};

class PendingRequest {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kDefaultLimit{SpecOf(Setting::LinkReplyTimeout).fallback};

  // A limit of zero or less keeps the default.
  void SetLimit(Ms limit);
  [[nodiscard]] Ms Limit() const { return limit_; }

  void Start(AwaitedCommand command, Ms now);
  [[nodiscard]] bool Pending() const { return command_.has_value(); }
  [[nodiscard]] const std::optional<AwaitedCommand>& Command() const { return command_; }

  // True when a frame of this type and code answers the pending command, which then ends.
  bool Answer(std::uint8_t type, std::uint8_t code);
  // The command, once, when no answer came within the limit.
  [[nodiscard]] std::optional<AwaitedCommand> Expire(Ms now);
  // Ends the wait without an answer (the port went away, or a later command took over).
  std::optional<AwaitedCommand> Abandon();

 private:
  Ms limit_ = kDefaultLimit;
  ReplyWatchdog watchdog_;
  std::optional<AwaitedCommand> command_;
};

}  // namespace tarnwick
