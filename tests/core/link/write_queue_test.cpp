// The port's write queue on a pseudo-terminal: Write returns at once, bytes keep their order and
// frames stay whole, a line that takes nothing is reported later through the vanished callback,
// and Close or a lost device leave nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "link/serial_port.h"
#include "pty_fixture.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using testing::CollectingPort;
using testing::Pattern;
using Bytes = std::vector<std::uint8_t>;
using WriteQueueTest = testing::PtyTest;

// Long enough that no test line ever counts as stuck unless the test says so.
constexpr auto kNever = std::chrono::milliseconds(24h);

// Records the vanished callback and what the port said about it at that moment.
class LossWatch {
 public:
  explicit LossWatch(SerialPort& port) : port_(port) {
    port.SetVanishedCallback([this] {
      std::lock_guard lock(mutex_);
      losses_.push_back(port_.Loss());
      changed_.notify_all();
    });
  }
  ~LossWatch() { port_.SetVanishedCallback({}); }

  // Waits for the first report, up to 10 s; None when none came.
  PortLoss Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 10s, [&] { return !losses_.empty(); });
    return losses_.empty() ? PortLoss::None : losses_.front();
  }
  std::vector<PortLoss> Seen() {
    std::lock_guard lock(mutex_);
    return losses_;
  }

 private:
  SerialPort& port_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PortLoss> losses_;
};

// Frames of one thread: a marker byte, a length, then the marker repeated.
Bytes MarkedFrame(std::uint8_t marker, std::size_t length) {
  Bytes frame{marker, static_cast<std::uint8_t>(length)};
  frame.insert(frame.end(), length, marker);
  return frame;
}

TEST_F(WriteQueueTest, ManyWritesArriveInOrderAndWhole) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 115200, Parity::None), SerialStatus::Ok);
  // More than the kernel holds, so the queue really carries part of it.
  const Bytes data = Pattern(48 * 1024);
  Bytes expected;
  for (std::size_t at = 0, size = 1; at < data.size(); at += size, size = size % 997 + 1) {
    const std::size_t n = std::min(size, data.size() - at);
    ASSERT_EQ(port.Write(std::span(data).subspan(at, n)), SerialStatus::Ok);
    expected.insert(expected.end(), data.begin() + at, data.begin() + at + n);
  }
  EXPECT_EQ(ReadMaster(expected.size()), expected);
}

// Two writers at once: each frame reaches the line in one piece.
TEST_F(WriteQueueTest, FramesFromTwoThreadsNeverInterleave) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 115200, Parity::None), SerialStatus::Ok);
  constexpr int kFrames = 200;
  auto writer = [&port](std::uint8_t marker) {
    for (int i = 0; i < kFrames; ++i) {
      const Bytes frame = MarkedFrame(marker, 1 + static_cast<std::size_t>(i) % 120);
      while (port.Write(frame) == SerialStatus::QueueFull) std::this_thread::yield();
    }
  };
  std::size_t total = 0;
  for (int i = 0; i < kFrames; ++i) total += 2 * (2 + 1 + static_cast<std::size_t>(i) % 120);
  std::thread a(writer, 0xAA);
  std::thread b(writer, 0xBB);
  const Bytes line = ReadMaster(total);
  a.join();
  b.join();
  ASSERT_EQ(line.size(), total);
  int framesA = 0, framesB = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::uint8_t marker = line[at];
    ASSERT_TRUE(marker == 0xAA || marker == 0xBB) << "at " << at;
    const std::size_t length = line[at + 1];
    ASSERT_LE(at + 2 + length, line.size());
    for (std::size_t k = 0; k < length; ++k) ASSERT_EQ(line[at + 2 + k], marker) << "at " << at;
    // Each writer's frames keep their own order too.
    int& seen = marker == 0xAA ? framesA : framesB;
    EXPECT_EQ(length, 1 + static_cast<std::size_t>(seen) % 120);
    ++seen;
    at += 2 + length;
  }
  EXPECT_EQ(framesA, kFrames);
  EXPECT_EQ(framesB, kFrames);
}

// Nobody reads the line: Write still returns at once, the port stays open until the stuck limit
// passes, and then the loss is reported on the port's thread, not to the writer.
TEST_F(WriteQueueTest, StuckLineIsReportedLaterNotToTheWriter) {
  CollectingPort port;
  LossWatch watch(port);
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  port.SetStuckLimit(kNever);
  FillLine();
  const Bytes frame = Pattern(8 * 1024);
  ASSERT_EQ(port.Write(frame), SerialStatus::Ok);
  EXPECT_GT(port.Queued(), 0u);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_TRUE(watch.Seen().empty());

  // A program without an event loop waits for its bytes and learns of the loss there.
  SerialStatus waited = SerialStatus::Ok;
  std::thread waiter([&] { waited = port.WaitUntilWritten(); });
  port.SetStuckLimit(0ms);
  EXPECT_EQ(watch.Wait(), PortLoss::Stuck);
  waiter.join();
  EXPECT_EQ(waited, SerialStatus::Closed);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Queued(), 0u);
  EXPECT_EQ(port.LastWriteErrorText(), "write: the line takes no more data");
  EXPECT_EQ(port.Write(frame), SerialStatus::Closed);
  port.Close();
  EXPECT_EQ(port.Loss(), PortLoss::None);
  EXPECT_EQ(watch.Seen(), std::vector<PortLoss>{PortLoss::Stuck});
}

TEST_F(WriteQueueTest, QueueHasABoundAndRefusesWholeWritesBeyondIt) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  port.SetStuckLimit(kNever);
  const Bytes tooBig(SerialPort::kMaxQueued + 1, 0x11);
  EXPECT_EQ(port.Write(tooBig), SerialStatus::QueueFull);
  FillLine();
  const Bytes full(SerialPort::kMaxQueued, 0x22);
  ASSERT_EQ(port.Write(full), SerialStatus::Ok);
  // The kernel may still take a few kilobytes, never 64.
  const Bytes block(SerialPort::kMaxQueued / 2, 0x33);
  EXPECT_EQ(port.Write(block), SerialStatus::QueueFull);
  EXPECT_LE(port.Queued(), SerialPort::kMaxQueued);
  EXPECT_TRUE(port.IsOpen());
}

// Close hands a healthy line what is queued, and drops what a stuck line does not take, without
// reporting a loss either way.
TEST_F(WriteQueueTest, CloseDrainsAHealthyLineAndDropsWhatAStuckOneKeeps) {
  CollectingPort port;
  LossWatch watch(port);
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  const Bytes last = Pattern(3000);
  ASSERT_EQ(port.Write(last), SerialStatus::Ok);
  port.Close();
  EXPECT_EQ(ReadMaster(last.size()), last);

  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  port.SetStuckLimit(kNever);
  FillLine();
  ASSERT_EQ(port.Write(Pattern(16 * 1024)), SerialStatus::Ok);
  port.Close();  // returns once kCloseDrain has passed
  EXPECT_EQ(port.Queued(), 0u);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Write(last), SerialStatus::Closed);
  EXPECT_EQ(port.WaitUntilWritten(), SerialStatus::Closed);
  EXPECT_TRUE(watch.Seen().empty());
}

// The device goes away with bytes queued: the loss is a vanished device, the queue is dropped,
// and later writes say the port is closed.
TEST_F(WriteQueueTest, WritesAfterTheDeviceVanishedReportClosed) {
  CollectingPort port;
  LossWatch watch(port);
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  port.SetStuckLimit(kNever);
  FillLine();
  ASSERT_EQ(port.Write(Pattern(8 * 1024)), SerialStatus::Ok);
  ::close(slave_);  // only the port holds the slave now
  slave_ = -1;
  CloseMaster();
  EXPECT_EQ(watch.Wait(), PortLoss::Vanished);
  EXPECT_EQ(port.Queued(), 0u);
  EXPECT_EQ(port.WaitUntilWritten(), SerialStatus::Closed);
  const std::uint8_t byte[] = {1};
  EXPECT_EQ(port.Write(byte), SerialStatus::Closed);
}

TEST_F(WriteQueueTest, WaitUntilWrittenReturnsOnceTheDriverHasEverything) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  const Bytes data = Pattern(2500);
  ASSERT_EQ(port.Write(data), SerialStatus::Ok);
  EXPECT_EQ(port.WaitUntilWritten(), SerialStatus::Ok);
  EXPECT_EQ(port.Queued(), 0u);
  EXPECT_EQ(ReadMaster(data.size()), data);
}

}  // namespace
}  // namespace tarnwick
