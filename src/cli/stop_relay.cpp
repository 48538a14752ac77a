#include "stop_relay.h"

#include <algorithm>

namespace tarnwick::cli {

void StopRelay::Stop() {
  // Marked before the bells ring: a line that wakes sees the mark.
  stopped_.store(true);
  const std::lock_guard lock(mutex_);
  for (ReceiveDoorbell* bell : bells_) bell->OnByte(true);
}

void StopRelay::Attach(ReceiveDoorbell* bell) {
  const std::lock_guard lock(mutex_);
  bells_.push_back(bell);
}

void StopRelay::Detach(ReceiveDoorbell* bell) {
  const std::lock_guard lock(mutex_);
  bells_.erase(std::remove(bells_.begin(), bells_.end(), bell), bells_.end());
}

}  // namespace tarnwick::cli
