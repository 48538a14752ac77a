#include "ports/plug_lookout.h"

#include <windows.h>

#include <algorithm>

namespace tarnwick {

// As elsewhere, with events in place of descriptors: the wake-up is an auto-reset event, and a
// source's Fd() is the value of a waitable handle (Windows keeps handle values within 32 bits).

PlugLookout::PlugLookout(std::unique_ptr<HotplugSource> source, std::optional<Ms> period,
                         std::function<void()> look)
    : source_(std::move(source)), period_(period), look_(std::move(look)) {
  if (source_ && source_->Fd() < 0) source_.reset();
  if (HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr)) wakeFd_ = HandleToLong(event);
  thread_ = std::thread([this] { Run(); });
}

PlugLookout::~PlugLookout() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  Wake();
  thread_.join();
  if (wakeFd_ >= 0) ::CloseHandle(LongToHandle(wakeFd_));
}

void PlugLookout::Wake() {
  if (wakeFd_ >= 0) ::SetEvent(LongToHandle(wakeFd_));
}

void PlugLookout::Run() {
  // Without an event to wake on, a stop or a retry is noticed within this.
  constexpr Ms kBlindWait{1000};
  std::optional<Clock::time_point> periodic;
  if (period_) periodic = Clock::now() + *period_;
  for (;;) {
    std::optional<Clock::time_point> due;
    {
      std::lock_guard lock(lock_);
      if (stopping_) return;
      due = again_;
    }
    const auto now = Clock::now();
    if (periodic) due = due ? std::min(*due, *periodic) : *periodic;
    if (wakeFd_ < 0) due = due ? std::min(*due, now + kBlindWait) : now + kBlindWait;
    DWORD timeout = INFINITE;
    if (due) {
      const auto left = std::chrono::ceil<Ms>(*due - now).count();
      timeout = static_cast<DWORD>(std::clamp<Ms::rep>(left, 0, 60'000));
    }
    HANDLE handles[2];
    DWORD count = 0;
    int sourceIndex = -1;
    if (wakeFd_ >= 0) handles[count++] = LongToHandle(wakeFd_);
    if (source_) {
      sourceIndex = static_cast<int>(count);
      handles[count++] = LongToHandle(source_->Fd());
    }
    DWORD woke = WAIT_TIMEOUT;
    if (count > 0) {
      woke = ::WaitForMultipleObjects(count, handles, FALSE, timeout);
    } else {
      ::Sleep(timeout);
    }
    if (woke == WAIT_FAILED) return;
    bool lookNow = sourceIndex >= 0 && woke == WAIT_OBJECT_0 + static_cast<DWORD>(sourceIndex) &&
                   DrainSource();
    const auto after = Clock::now();
    if (periodic && after >= *periodic) {
      lookNow = true;
      periodic = after + *period_;
    }
    {
      std::lock_guard lock(lock_);
      if (stopping_) return;
      if (again_ && after >= *again_) {
        again_.reset();
        lookNow = true;
      }
    }
    if (lookNow) look_();
  }
}

}  // namespace tarnwick
