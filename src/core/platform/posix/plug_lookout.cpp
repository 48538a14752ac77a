/*
 * Runs a thread that calls look_ when a plug event calls for it, a period has passed or the time
 * in again_ has come. Run sleeps in poll on the event source and on an eventfd, which Wake writes
 * to end the sleep early. stopping_ and again_ are read under lock_, while look_ is called without
 * it.
 */
#include "ports/plug_lookout.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tarnwick {

PlugLookout::PlugLookout(std::unique_ptr<HotplugSource> source, std::optional<Ms> period,
                         std::function<void()> look)
    : source_(std::move(source)), period_(period), look_(std::move(look)) {
  // poll ignores a negative descriptor, so such a source could not wake the thread.
  if (source_ && source_->Fd() < 0) source_.reset();
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Started last, because Run uses the source and wakeFd_ at once.
  thread_ = std::thread([this] { Run(); });
}

PlugLookout::~PlugLookout() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  Wake();
  thread_.join();
  // Closed after the join, since Run polls this descriptor until it returns.
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void PlugLookout::Wake() {
  const std::uint64_t one = 1;
  if (wakeFd_ >= 0) (void)!::write(wakeFd_, &one, sizeof one);
}

void PlugLookout::Run() {
  // Without an eventfd to wake on, a stop or a retry is noticed within this.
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
    int timeout = -1;
    if (due) {
      // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on zero timeouts. A wait
      // cut at 60 s just goes round the loop again.
      const auto left = std::chrono::ceil<Ms>(*due - now).count();
      timeout = static_cast<int>(std::clamp<Ms::rep>(left, 0, 60'000));
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {source_ ? source_->Fd() : -1, POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!::read(wakeFd_, &count, sizeof count);
    }
    bool lookNow = (fds[1].revents & POLLIN) && DrainSource();
    const auto after = Clock::now();
    if (periodic && after >= *periodic) {
      lookNow = true;
      // Counted from now, not from the missed time, so a long delay brings one look and not a
      // burst.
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
