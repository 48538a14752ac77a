#pragma once
// The timed page change of the connect handshake: a sensor-page command arms it, and the 20th
// tick after that shows the requested page unless a received frame has disarmed it first.

namespace tarnwick {

class ConnectTimer {
 public:
  static constexpr int kTicks = 20;

  void Arm(int page) {
    counter_ = 0;
    requested_ = page;
  }
  void Disarm() { counter_ = -1; }
  // Only changes the page a later expiry would show (the "调试" command during a probe).
  void SetRequested(int page) { requested_ = page; }

  // One tick. Returns the page to show when the count is reached, else -1.
  int Step() {
    if (counter_ < 0) return -1;
    if (++counter_ < kTicks) return -1;
    counter_ = -1;
    return requested_;
  }

  int Counter() const { return counter_; }
  int Requested() const { return requested_; }

 private:
  int counter_ = -1;
  int requested_ = 0;
};

}  // namespace tarnwick
