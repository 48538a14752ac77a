#pragma once
// Drives the view's tick every 10 ms, and only while there is something to count: while the
// line is quiet and no page change is pending a tick does nothing, so the timer stops and the
// receive doorbell (or a command) starts it again. Idle ticks would only cost CPU. A ring also
// runs the ring step at once (the framing), so a message its content closes is handled in the
// same turn of the event loop rather than at the next tick.
#include <QObject>
#include <QTimer>
#include <functional>

namespace tarnwick {

class WakeNotifier;

class ReceiveDoorbell;

class TickPacer : public QObject {
  Q_OBJECT
 public:
  // `busy`: whether a tick now would have work (a message being gathered, a page change armed).
  // `ring`: what a ring runs at once; none: a ring only starts the ticks.
  TickPacer(int periodMs, std::function<void()> tick, std::function<bool()> busy,
            ReceiveDoorbell& doorbell, QObject* parent = nullptr, std::function<void()> ring = {});

  // Something to count has begun; make sure the ticks run.
  void Nudge();
  // From now on only the caller ticks (tests): no timer, the doorbell is ignored.
  void Stop();

  bool Ticking() const { return timer_.isActive(); }
  bool Stopped() const { return stopped_; }
  int PeriodMs() const { return timer_.interval(); }

 private:
  void OnTimeout();
  void OnRing();

  std::function<void()> tick_;
  std::function<bool()> busy_;
  std::function<void()> ring_;
  ReceiveDoorbell& doorbell_;
  QTimer timer_;
  WakeNotifier* bell_ = nullptr;
  bool stopped_ = false;
};

}  // namespace tarnwick
