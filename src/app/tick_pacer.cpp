#include "tick_pacer.h"

#include "link/receive_doorbell.h"
#include "wake_notifier.h"

namespace tarnwick {

TickPacer::TickPacer(int periodMs, std::function<void()> tick, std::function<bool()> busy,
                     ReceiveDoorbell& doorbell, QObject* parent, std::function<void()> ring)
    : QObject(parent),
      tick_(std::move(tick)),
      busy_(std::move(busy)),
      ring_(std::move(ring)),
      doorbell_(doorbell) {
  timer_.setInterval(periodMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &TickPacer::OnTimeout);
  if (doorbell_.Fd() >= 0) {
    bell_ = new WakeNotifier(static_cast<qintptr>(doorbell_.Fd()), this);
    connect(bell_, &WakeNotifier::activated, this, &TickPacer::OnRing);
  }
  timer_.start();
}

void TickPacer::Nudge() {
  if (stopped_) return;
  doorbell_.Wake();
  if (!timer_.isActive()) timer_.start();
}

void TickPacer::Stop() {
  stopped_ = true;
  timer_.stop();
  doorbell_.Wake();
}

void TickPacer::OnTimeout() {
  tick_();
  // Without a doorbell the ticks never stop.
  if (!bell_ || busy_()) return;
  doorbell_.Doze();
  // A byte stored between the check above and Doze() did not ring: look once more.
  if (busy_()) {
    doorbell_.Wake();
    return;
  }
  timer_.stop();
}

void TickPacer::OnRing() {
  doorbell_.Drain();
  if (stopped_) return;
  if (ring_) ring_();
  // What is still gathered closes by silence, which only the ticks see.
  if (!timer_.isActive()) timer_.start();
}

}  // namespace tarnwick
