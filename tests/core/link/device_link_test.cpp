#include "link/device_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <poll.h>

#include "link/frame.h"
#include "pty_fixture.h"

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;
using DeviceLinkTest = testing::PtyTest;

const Bytes kVersionProbe{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16};

// True when the master has nothing to read: poll with no wait, the write already happened.
bool MasterEmpty(int master) {
  pollfd p{master, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

TEST_F(DeviceLinkTest, ClosedLinkSendsNothingAndSaysSo) {
  DeviceLink link;
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(link.Send(0xB0, 0xE3), SendResult::Closed);
  const Bytes raw{0x5E, 0x16};
  EXPECT_EQ(link.Write(raw), SerialStatus::Closed);
}

TEST_F(DeviceLinkTest, SendWritesTheWholeFrame) {
  DeviceLink link;
  ASSERT_EQ(link.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  EXPECT_EQ(link.Send(0xB0, 0xE3), SendResult::Ok);
  EXPECT_EQ(ReadMaster(kVersionProbe.size()), kVersionProbe);
}

TEST_F(DeviceLinkTest, OverlongPayloadIsRefusedBeforeAnythingIsWritten) {
  DeviceLink link;
  ASSERT_EQ(link.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  const Bytes payload(kMaxPayload + 1, 0x11);
  EXPECT_EQ(link.Send(0xB0, 0xE1, payload), SendResult::PayloadTooLong);
  // A frame that was written would already be in the master's queue.
  EXPECT_TRUE(MasterEmpty(master_));
}

TEST_F(DeviceLinkTest, AfterCloseSendAndWriteReportClosed) {
  DeviceLink link;
  ASSERT_EQ(link.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  link.Close();
  EXPECT_EQ(link.Send(0xB0, 0xE3), SendResult::Closed);
  EXPECT_EQ(link.Write(kVersionProbe), SerialStatus::Closed);
  EXPECT_TRUE(MasterEmpty(master_));
}

TEST_F(DeviceLinkTest, ReplyTravelsFromTheLineToTheReceiverOnTheTick) {
  std::atomic<int> arrivals{0};
  DeviceLink link([&arrivals](bool) { ++arrivals; });
  ASSERT_EQ(link.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  WriteMaster(kVersionProbe);
  // Wait for the receive thread (I/O, not time), then tick as the window's clock would. The
  // doorbell rings just after the bytes land, so wait for the ring, not only the bytes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((arrivals.load() < 1 || link.Framing().WriteIndex() < kVersionProbe.size()) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_GE(arrivals.load(), 1);
  ASSERT_EQ(link.Framing().WriteIndex(), kVersionProbe.size());

  std::vector<Bytes> frames;
  FrameReceivers receivers;
  receivers.onFrame = [&](std::span<const std::uint8_t> f, FrameHeader) {
    frames.emplace_back(f.begin(), f.end());
  };
  // A whole frame needs no silence: the first tick closes it.
  link.Tick(receivers);
  EXPECT_FALSE(link.Gathering());
  EXPECT_EQ(frames, std::vector<Bytes>{kVersionProbe});
}

// With a clock, silence is the time since the last read, however many ticks ran.
TEST(DeviceLinkClock, SilenceIsMeasuredOnTheClock) {
  std::atomic<long long> now{5000};
  DeviceLink link;
  link.SetClock([&now] { return std::chrono::milliseconds{now.load()}; });
  const Bytes nbReply{0xFA, 0x00, 'A', 'C', 'K', 0x0D};
  std::vector<Bytes> replies;
  FrameReceivers receivers;
  receivers.nbUpgradeVisible = [] { return true; };
  receivers.onNbUpgrade = [&](std::span<const std::uint8_t> m, std::uint8_t) {
    replies.emplace_back(m.begin(), m.end());
  };
  link.OnBytes(nbReply);
  for (int i = 0; i < 100; ++i) link.Tick(receivers);  // ticks alone do not close it
  EXPECT_TRUE(replies.empty());
  now = 5299;
  link.Tick(receivers);
  EXPECT_TRUE(replies.empty());
  now = 5300;
  link.Tick(receivers);
  EXPECT_EQ(replies, std::vector<Bytes>{nbReply});
}

TEST(DeviceLinkReads, OneArrivalCallPerRead) {
  int arrivals = 0;
  DeviceLink link([&arrivals](bool) { ++arrivals; });
  const Bytes read(100, 0x5A);
  link.OnBytes(read);
  link.OnBytes(std::span<const std::uint8_t>(read).first(1));
  EXPECT_EQ(arrivals, 2);
  EXPECT_EQ(link.Framing().WriteIndex(), 101u);
}

// A read whose last byte may end a frame (16) or a serial-upgrade reply (0A) says so, so the
// window handles the reply at once; others do not, so a stream of bytes wakes nobody.
TEST(DeviceLinkReads, AReadThatMayEndAMessageSaysSo) {
  std::vector<bool> said;
  DeviceLink link([&said](bool mayEnd) { said.push_back(mayEnd); });
  for (const Bytes& read : {Bytes{0x5E, 0x00}, Bytes{0x01, 0x16}, Bytes{0x0A}, Bytes{0x0D}}) {
    link.OnBytes(read);
  }
  EXPECT_EQ(said, (std::vector<bool>{false, true, true, false}));
}

}  // namespace
}  // namespace tarnwick
