#pragma once
// A deadline for an awaited reply on the owner's monotonic clock (milliseconds since any fixed
// start). The owner arms it when a request goes out, disarms it when the answer comes and asks
// Expired() on its tick, so tests drive it by handing in times, never by sleeping.
#include <chrono>
#include <optional>

namespace tarnwick {

class ReplyWatchdog {
 public:
  using Ms = std::chrono::milliseconds;

  void Arm(Ms now, Ms limit) { deadline_ = now + limit; }
  void Disarm() { deadline_.reset(); }
  [[nodiscard]] bool Armed() const { return deadline_.has_value(); }

  // True once, at the first call at or after the deadline; the watchdog is then disarmed.
  [[nodiscard]] bool Expired(Ms now) {
    if (!deadline_ || now < *deadline_) return false;
    deadline_.reset();
    return true;
  }

 private:
  std::optional<Ms> deadline_;
};

}  // namespace tarnwick
