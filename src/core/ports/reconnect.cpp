#include "ports/reconnect.h"

namespace tarnwick {

void Reconnect::Connected(int n, const PortIdentity& id) {
  state_ = State::Connected;
  port_ = n;
  id_ = id;
  otherSeen_.reset();
}

void Reconnect::Vanished(Ms now) {
  if (state_ != State::Connected) return;
  state_ = State::Waiting;
  since_ = now;
  otherSeen_.reset();
}

Reconnect::Step Reconnect::Tick(Ms now, const std::optional<PortIdentity>& present) {
  if (state_ != State::Waiting) return Step::None;
  // Checked first, so an adapter that is back but never opens does not keep us waiting.
  if (now - since_ >= giveUpAfter_) {
    state_ = State::Idle;
    return Step::GiveUp;
  }
  if (present && SameAdapter(*present)) {
    state_ = State::Reopening;
    return Step::Reopen;
  }
  if (present && present != otherSeen_) {
    otherSeen_ = present;
    return Step::Other;
  }
  return Step::None;
}

void Reconnect::Reopened() {
  if (state_ == State::Reopening) Connected(port_, id_);
}

void Reconnect::ReopenFailed() {
  if (state_ == State::Reopening) state_ = State::Waiting;
}

void Reconnect::Stop() {
  state_ = State::Idle;
  otherSeen_.reset();
}

bool Reconnect::SameAdapter(const PortIdentity& present) const {
  // A USB adapter is known by its own identity wherever it is plugged in; anything else by the
  // path its name leads to.
  if (!id_.usb.empty() || !present.usb.empty()) return id_.usb == present.usb;
  return id_.path == present.path;
}

}  // namespace tarnwick
