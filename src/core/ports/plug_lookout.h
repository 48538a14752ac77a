#pragma once
// Says when to look again for a device that went away, on a thread of its own: after every plug
// event of the source, every `period` when one is given (no udev here, or a device that plug
// events do not cover, such as a pseudo-terminal), and once more after a delay when the owner
// asks (the device was back but did not open yet). The look is the owner's callback and runs
// on that thread, so walking the device tree never holds up the owner's thread; the callback
// hands its finding back to the owner.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ports/hotplug_source.h"

namespace tarnwick {

class PlugLookout {
 public:
  using Ms = std::chrono::milliseconds;

  // `look` runs on the lookout's thread, never after the destructor has returned.
  PlugLookout(std::unique_ptr<HotplugSource> source, std::optional<Ms> period,
              std::function<void()> look);
  ~PlugLookout();
  PlugLookout(const PlugLookout&) = delete;
  PlugLookout& operator=(const PlugLookout&) = delete;

  // Whether plug events bring looks.
  [[nodiscard]] bool FollowsPlugEvents() const { return source_ != nullptr; }
  // One more look `delay` from now, whatever else happens; any thread.
  void LookAgainIn(Ms delay);

 private:
  using Clock = std::chrono::steady_clock;

  void Run();
  // Empties the source; true when a device came or went.
  bool DrainSource();
  void Wake();

  std::unique_ptr<HotplugSource> source_;
  std::optional<Ms> period_;
  std::function<void()> look_;
  int wakeFd_ = -1;
  std::mutex lock_;  // guards the two below
  bool stopping_ = false;
  std::optional<Clock::time_point> again_;
  std::thread thread_;
};

}  // namespace tarnwick
