/*
 * Pairs one optional command with a watchdog: Start fills and arms them, and Answer, Expire or
 * Abandon empties the command.
 */
#include "pending_request.h"

#include <utility>

#include "kind/kind_table.h"

namespace tarnwick {

std::uint8_t AwaitedCommand::Type() const {
  return FrameTypeOf(command->kind);
}

void PendingRequest::SetLimit(Ms limit) {
  limit_ = limit > Ms::zero() ? limit : kDefaultLimit;
}

void PendingRequest::Start(AwaitedCommand command, Ms now) {
  command_ = std::move(command);
  watchdog_.Arm(now, limit_);
}

bool PendingRequest::Answer(std::uint8_t type, std::uint8_t code) {
  // A frame that does not match leaves the wait and its deadline as they were.
  if (!command_ || command_->Type() != type || command_->Code() != code) return false;
  Abandon();
  return true;
}

std::optional<AwaitedCommand> PendingRequest::Expire(Ms now) {
  if (!command_ || !watchdog_.Expired(now)) return std::nullopt;
  // Taking the command out is what reports a timeout once: the next tick finds none.
  return std::exchange(command_, std::nullopt);
}

std::optional<AwaitedCommand> PendingRequest::Abandon() {
  watchdog_.Disarm();
  return std::exchange(command_, std::nullopt);
}

}  // namespace tarnwick
