// Pushes a few hundred thousand bytes through a real pty while another thread runs the framing
// tick as fast as it can, so message boundaries fall everywhere. Every byte must come out
// exactly once and in order. Build with -DTARNWICK_TSAN=ON to have ThreadSanitizer watch the
// hand-over between the receive thread and the tick.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "link/device_link.h"
#include "pty_fixture.h"

namespace tarnwick {
namespace {

using FramingStressTest = testing::PtyTest;

TEST_F(FramingStressTest, EveryByteComesOutOnceInOrder) {
  constexpr std::size_t kTotal = 300'000;
  const auto data = testing::Pattern(kTotal);

  DeviceLink port;
  ASSERT_EQ(port.Open(kCom, 115200, Parity::None), SerialStatus::Ok) << port.Port().LastErrorText();

  std::vector<std::uint8_t> out;
  out.reserve(kTotal);
  std::atomic<std::size_t> delivered{0};
  std::atomic<bool> stop{false};

  std::thread ticker([&] {
    FrameReceivers receivers;
    receivers.onMessage = [&](std::span<const std::uint8_t> m) {
      out.insert(out.end(), m.begin(), m.end());
      delivered.store(out.size());
    };
    while (!stop.load()) {
      port.Framing().Tick(receivers);
      std::this_thread::yield();
    }
    // Close whatever is still gathering.
    for (int i = 0; i < kQuietTicks; ++i) port.Framing().Tick(receivers);
  });

  // Keep less than the 1024-byte buffer in flight, so the only thing under test is the
  // hand-over, not the wrap of an overlong message.
  std::mt19937 rng(42);
  std::size_t sent = 0;
  while (sent < kTotal) {
    const std::size_t n = std::min<std::size_t>(1 + rng() % 400, kTotal - sent);
    WriteMaster(std::vector<std::uint8_t>(data.begin() + sent, data.begin() + sent + n));
    sent += n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (delivered.load() + 500 < sent && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_GE(delivered.load() + 500, sent) << "stalled at " << sent;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (delivered.load() < kTotal && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  stop = true;
  ticker.join();
  port.Close();
  ASSERT_EQ(out.size(), kTotal);
  EXPECT_TRUE(out == data);
}

}  // namespace
}  // namespace tarnwick
