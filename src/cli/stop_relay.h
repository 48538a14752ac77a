#pragma once
// A stop handed on to the lines of several ports. Ctrl-C and a termination request are held
// by the main thread alone (the stop signal's hold is a thread's, and only one thread may take
// a stop); when one comes it calls Stop(), which marks every line stopped and rings its
// doorbell, so a line asleep in its loop wakes and ends as if it had seen the stop itself.
#include <atomic>
#include <mutex>
#include <vector>

#include "link/receive_doorbell.h"

namespace tarnwick::cli {

class StopRelay {
 public:
  // Any thread: from now on every line stops.
  void Stop();
  [[nodiscard]] bool Stopped() const { return stopped_.load(); }

  // A line's doorbell, rung by Stop() while attached.
  void Attach(ReceiveDoorbell* bell);
  void Detach(ReceiveDoorbell* bell);

 private:
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::vector<ReceiveDoorbell*> bells_;
};

}  // namespace tarnwick::cli
