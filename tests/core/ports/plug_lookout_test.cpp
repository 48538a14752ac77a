// When the lookout looks again for a device that went away: on plug events, on its period where
// there is no plug source, and on request; always on its own thread.
#include "ports/plug_lookout.h"

#include "core/ports/pipe_hotplug_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace std::chrono_literals;

namespace {

// A pipe source whose write end `writeEnd` the test keeps.
std::unique_ptr<test::PipeHotplugSource> PipeSource(int& writeEnd) {
  auto source = std::make_unique<test::PipeHotplugSource>();
  writeEnd = source->WriteEnd();
  return source;
}

// Counts the looks and the threads they ran on.
class Looks {
 public:
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++count_;
      onTestThread_ = onTestThread_ || std::this_thread::get_id() == testThread_;
      changed_.notify_all();
    };
  }
  // Waits (up to 10 s) for at least `n` looks.
  bool WaitFor(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return count_ >= n; });
  }
  bool AnyOnTestThread() {
    std::lock_guard lock(mutex_);
    return onTestThread_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
  bool onTestThread_ = false;
  const std::thread::id testThread_ = std::this_thread::get_id();
};

}  // namespace

class PlugEventLooks : public ::testing::TestWithParam<const char*> {};

TEST_P(PlugEventLooks, AnEventThatAddsOrRemovesADeviceMakesALook) {
  Looks looks;
  int writeEnd = -1;
  PlugLookout lookout(PipeSource(writeEnd), std::nullopt, looks.Callback());
  ASSERT_TRUE(lookout.FollowsPlugEvents());
  ASSERT_TRUE(test::SendPlugEvents(writeEnd, GetParam()));
  EXPECT_TRUE(looks.WaitFor(1));
  EXPECT_FALSE(looks.AnyOnTestThread());
}

INSTANTIATE_TEST_SUITE_P(Actions, PlugEventLooks,
                         ::testing::Values("add ttyUSB0\n", "remove ttyUSB0\n",
                                           "change ttyS0\nadd ttyACM0\nremove ttyUSB1\n"));

// Where udev does not run, or for a device plug events do not cover, the lookout looks by
// itself, on its own thread.
TEST(PlugLookout, GivenAPeriodItLooksEveryPeriod) {
  Looks looks;
  PlugLookout lookout(nullptr, 1ms, looks.Callback());
  EXPECT_FALSE(lookout.FollowsPlugEvents());
  EXPECT_TRUE(looks.WaitFor(3));
  EXPECT_FALSE(looks.AnyOnTestThread());
}

// A device that was back but did not open: the owner asks for another look, with no plug event
// and no period to bring one.
TEST(PlugLookout, AskedForItLooksAgainWithoutAnEvent) {
  Looks looks;
  int writeEnd = -1;
  PlugLookout lookout(PipeSource(writeEnd), std::nullopt, looks.Callback());
  lookout.LookAgainIn(0ms);
  EXPECT_TRUE(looks.WaitFor(1));
  lookout.LookAgainIn(1ms);
  EXPECT_TRUE(looks.WaitFor(2));
}

// Ending the lookout while it waits returns: nothing it waits on has to fire first.
TEST(PlugLookout, EndsWhileWaiting) {
  Looks looks;
  int writeEnd = -1;
  {
    PlugLookout events(PipeSource(writeEnd), std::nullopt, looks.Callback());
    PlugLookout timed(nullptr, 24h, looks.Callback());
    PlugLookout both(PipeSource(writeEnd), 24h, looks.Callback());
  }
  SUCCEED();
}
