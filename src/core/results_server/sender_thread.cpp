#include "results_server/sender_thread.h"

#include <chrono>
#include <utility>

namespace tarnwick {

SenderThread::SenderThread(std::unique_ptr<ResultsSender> sender, Listener listener)
    : sender_(std::move(sender)), listener_(std::move(listener)), thread_([this] { Run(); }) {}

SenderThread::~SenderThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SenderThread::Wake() {
  {
    const std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

ServerState SenderThread::State() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

void SenderThread::Run() {
  using Clock = std::chrono::steady_clock;
  const auto now = [] {
    return std::chrono::duration_cast<ResultsSender::Ms>(Clock::now().time_since_epoch());
  };
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    woken_ = false;
    lock.unlock();
    const std::optional<ResultsSender::Ms> due = sender_->Round(now());
    std::vector<CoreMessage> log = sender_->TakeLog();
    const ServerState state = sender_->State();
    lock.lock();
    const bool changed = state != state_;
    state_ = state;
    if ((changed || !log.empty()) && listener_) {
      lock.unlock();
      listener_(state, std::move(log));
      lock.lock();
    }
    const auto ready = [this] { return stopping_ || woken_; };
    if (!due) {
      changed_.wait(lock, ready);
    } else {
      changed_.wait_until(lock, Clock::time_point(*due), ready);
    }
  }
}

}  // namespace tarnwick
