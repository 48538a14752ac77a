#pragma once
// Which kind of terminal is on a line that did not answer as the kind expected. A report or a
// reply of another kind names it at once; failing that, each other kind is asked for its version
// in turn, one at a time (a terminal takes a burst as one message, so two asks at once would
// reach it as one), each for the reply limit. The owner sends the asks and feeds in the frames;
// time is the owner's clock.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "kind/terminal_kind.h"
#include "text/core_message.h"

namespace tarnwick {

class KindSearch {
 public:
  using Ms = std::chrono::milliseconds;

  enum class State { Searching, Answered, Found, NoneAnswered };

  // A terminal takes what arrives until 300 ms of quiet as one message: asks closer together
  // would reach it as one message it cannot read. Twice that leaves room for a USB adapter's
  // latency and the terminal's own timing.
  static constexpr Ms kAskSpacing{600};

  // `expected`: the kind the owner has just asked (its own probe or command), waited on for
  // `firstWait` before any other kind is asked; nullopt asks every kind from the first step.
  KindSearch(std::optional<TerminalKind> expected, Ms limit, Ms now, Ms firstWait);

  // A frame received from the line. True when it answers one of the search's own asks: such a
  // reply is the search's, and the owner keeps it from whatever else would act on it.
  bool OnFrame(std::uint8_t type, std::uint8_t code);
  // The kind to ask for its version now, when the next ask is due; nullopt while waiting, and
  // once the search has ended (every kind asked and the limit since the last ask over). Sending
  // the ask is the owner's.
  [[nodiscard]] std::optional<TerminalKind> Step(Ms now);

  [[nodiscard]] State Outcome() const { return state_; }
  [[nodiscard]] bool Done() const { return state_ != State::Searching; }
  // The kind that answered or was heard: the expected one (Answered) or another (Found).
  [[nodiscard]] std::optional<TerminalKind> Kind() const { return found_; }
  // When Step has something to do next: the next ask, or the end of the search.
  [[nodiscard]] Ms Deadline() const { return deadline_; }

 private:
  std::optional<TerminalKind> expected_;
  std::vector<TerminalKind> toAsk_;  // in the kind table's order, the next one last
  std::vector<TerminalKind> asked_;
  std::optional<TerminalKind> found_;
  Ms limit_;
  Ms deadline_;
  State state_ = State::Searching;
};

// "COM200 上是温湿度终端": `port` as the user named it.
[[nodiscard]] CoreMessage KindOnPortMessage(const std::string& port, TerminalKind kind);
// No terminal of any kind answered on `port`.
[[nodiscard]] CoreMessage NoKindOnPortMessage(const std::string& port);

}  // namespace tarnwick
