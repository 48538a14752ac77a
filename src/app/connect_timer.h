#pragma once
// The timed page change of the connect handshake: a sensor-page command arms it, and the first
// step 200 ms or more later on the session's clock shows the requested page unless a received
// frame has disarmed it first. Measured on the clock, not in counted ticks, so the extra framing
// steps a ringing doorbell runs can neither shorten nor stretch it.
#include <chrono>

namespace tarnwick {

class ConnectTimer {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kDelay{200};

  void Arm(int page, Ms now) {
    armed_ = true;
    armedAt_ = now;
    requested_ = page;
  }
  void Disarm() { armed_ = false; }
  // Only changes the page a later expiry would show (the "调试" command during a probe).
  void SetRequested(int page) { requested_ = page; }

  // One step at `now`. Returns the page to show when the delay is over, else -1.
  int Step(Ms now) {
    if (!armed_ || now - armedAt_ < kDelay) return -1;
    armed_ = false;
    return requested_;
  }

  [[nodiscard]] bool Armed() const { return armed_; }
  int Requested() const { return requested_; }

 private:
  bool armed_ = false;
  Ms armedAt_{0};
  int requested_ = 0;
};

}  // namespace tarnwick
