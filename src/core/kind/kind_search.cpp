/*
 * Runs a timed search over the kinds: the constructor queues them, Step hands out one ask each
 * time the deadline passes, and OnFrame ends the search on the first frame of a known type. The
 * owner passes a clock value to Step and must send what it returns.
 */
#include "kind/kind_search.h"

#include <algorithm>

#include "kind/kind_table.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

constexpr char kKindOnPort[] = QT_TRANSLATE_NOOP("core", "%1 上是%2");
constexpr char kNoKindOnPort[] =
    QT_TRANSLATE_NOOP("core", "%1 上没有终端应答(每一种终端的版本都已询问)");

}  // namespace

KindSearch::KindSearch(std::optional<TerminalKind> expected, Ms limit, Ms now, Ms firstWait)
    : expected_(expected), limit_(limit), deadline_(now + firstWait) {
  // Filled backwards because Step pops from the back; with Smoke expected the asks go Th, Angle,
  // Level, Vibration.
  for (auto it = kKindTable.rbegin(); it != kKindTable.rend(); ++it) {
    if (it->kind != expected) toAsk_.push_back(it->kind);
  }
}

bool KindSearch::OnFrame(std::uint8_t type, std::uint8_t code) {
  const KindInfo* kind = FindKindByFrameType(type);
  // Worked out before the state check, so a late reply to an ask is still claimed after the search
  // has ended.
  const bool ours = kind && code == frame_code::kReadVersion &&
                    std::find(asked_.begin(), asked_.end(), kind->kind) != asked_.end();
  if (state_ != State::Searching || !kind) return ours;
  found_ = kind->kind;
  state_ = kind->kind == expected_ ? State::Answered : State::Found;
  return ours;
}

std::optional<TerminalKind> KindSearch::Step(Ms now) {
  if (state_ != State::Searching || now < deadline_) return std::nullopt;
  if (toAsk_.empty()) {
    state_ = State::NoneAnswered;
    return std::nullopt;
  }
  const TerminalKind ask = toAsk_.back();
  toAsk_.pop_back();
  asked_.push_back(ask);
  // Only the last ask gets the full limit; a slow earlier kind can still answer meanwhile.
  deadline_ = now + (toAsk_.empty() ? limit_ : kAskSpacing);
  return ask;
}

CoreMessage KindOnPortMessage(const std::string& port, TerminalKind kind) {
  return {kKindOnPort, {port, CoreMessage{MessageFormat(InfoOf(kind).terminalName)}}};
}

CoreMessage NoKindOnPortMessage(const std::string& port) {
  return {kNoKindOnPort, {port}};
}

}  // namespace tarnwick
