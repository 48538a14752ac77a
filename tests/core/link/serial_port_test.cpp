/*
 * Runs a SerialPort against a pseudo-terminal: what the test writes to the master comes back
 * through the port's receive callback, and what the port writes is read from the master. The
 * fixture links COM 7 to the slave in a temporary ports folder, and the probe test adds more links
 * beside it. Settings are checked by reading termios back through the port's native handle. The
 * last tests need no device and call MakeLineSettings on plain termios structures.
 */
#include "link/serial_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <termios.h>

#include "link/com_names.h"
#include "link/line_settings.h"
#include "pty_fixture.h"

namespace tarnwick {
namespace {

using testing::CollectingPort;
using testing::Pattern;
using SerialPortTest = testing::PtyTest;

TEST_F(SerialPortTest, WriteArrivesWholeAndInOrder) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 115200, Parity::None), SerialStatus::Ok) << port.LastErrorText();
  EXPECT_TRUE(port.IsOpen());
  // The pattern shifts by one every 256 bytes: byte 0 is 0, byte 256 is 1792 + 1, which is 1 after
  // truncation. A lost or swapped block therefore shows up in the comparison.
  const auto data = Pattern(2500);  // three chunks: 1024, 1024, 452
  ASSERT_EQ(port.Write(data), SerialStatus::Ok);
  EXPECT_EQ(ReadMaster(data.size()), data);
}

TEST_F(SerialPortTest, ReceivedBytesReachTheCallbackInOrder) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  const auto data = Pattern(3000);
  WriteMaster(data);
  EXPECT_EQ(port.WaitFor(data.size()), data);
}

TEST_F(SerialPortTest, CloseStopsTheThreadAndWriteThenFails) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  WriteMaster({1, 2, 3});
  // Having these three in hand before Close makes the last check exact: a higher count could come
  // only from the second write.
  ASSERT_EQ(port.WaitFor(3).size(), 3u);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.NativeHandle(), -1);
  const std::uint8_t more[] = {4, 5};
  EXPECT_EQ(port.Write(more), SerialStatus::Closed);
  // The fixture's own slave descriptor is still open, so the pair outlives the port's Close.
  WriteMaster({9, 9, 9});
  EXPECT_EQ(port.Count(), 3u);  // nothing is delivered after Close
}

TEST_F(SerialPortTest, SecondOpenReopensWithNewSettings) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  // There is no Close in between: Open on an open port must replace the settings and still leave
  // reception working.
  ASSERT_EQ(port.Open(kCom, 115200, Parity::Even), SerialStatus::Ok);
  EXPECT_EQ(port.Speed(), 115200);
  EXPECT_EQ(port.LineParity(), Parity::Even);
  // Speed() is the port's own account; tcgetattr asks the driver what is really in force.
  termios t{};
  ASSERT_EQ(::tcgetattr(port.NativeHandle(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
  WriteMaster({0x5E, 0x16});
  EXPECT_EQ(port.WaitFor(2), (std::vector<std::uint8_t>{0x5E, 0x16}));
}

TEST_F(SerialPortTest, EverySpeedIsAppliedToTheLine) {
  CollectingPort port;
  const std::pair<int, speed_t> speeds[] = {{1200, B1200},   {2400, B2400},    {4800, B4800},
                                            {9600, B9600},   {19200, B19200},  {38400, B38400},
                                            {57600, B57600}, {115200, B115200}};
  // The same port is reopened on each round, so every speed also has to replace the one before it.
  for (auto [speed, code] : speeds) {
    ASSERT_EQ(port.Open(kCom, speed, Parity::None), SerialStatus::Ok) << speed;
    termios t{};
    ASSERT_EQ(::tcgetattr(port.NativeHandle(), &t), 0);
    EXPECT_EQ(cfgetispeed(&t), code) << speed;
    EXPECT_EQ(cfgetospeed(&t), code) << speed;
  }
}

TEST_F(SerialPortTest, PtyHasNoModemLinesOrParityButStillOpens) {
  CollectingPort port;
  ASSERT_EQ(port.Open(kCom, 9600, Parity::Even), SerialStatus::Ok);
  EXPECT_TRUE(port.IsOpen());
  // Features the line lacks do not fail Open; they are reported through Support().
  EXPECT_FALSE(port.Support().modemLines);
  EXPECT_FALSE(port.Support().parity);
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  EXPECT_TRUE(port.Support().parity);  // no parity asked, nothing missing
}

TEST_F(SerialPortTest, RefusedSettingLeavesThePortClosed) {
  CollectingPort port;
  EXPECT_EQ(port.Open(kCom, 12345, Parity::None), SerialStatus::BadSetting);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Open(kCom, 9600, static_cast<Parity>(3)), SerialStatus::BadSetting);
  EXPECT_FALSE(port.IsOpen());
  // The device was released: it opens again.
  EXPECT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
}

TEST_F(SerialPortTest, ReconfigureNeedsAnOpenPort) {
  CollectingPort port;
  EXPECT_EQ(port.Reconfigure(9600, Parity::None), SerialStatus::Closed);
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  EXPECT_EQ(port.Reconfigure(57600, Parity::Odd), SerialStatus::Ok);
  termios t{};
  ASSERT_EQ(::tcgetattr(port.NativeHandle(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));
  // Unlike a refused Open, a refused Reconfigure leaves the port open.
  EXPECT_EQ(port.Reconfigure(300, Parity::None), SerialStatus::BadSetting);
  EXPECT_TRUE(port.IsOpen());
}

TEST_F(SerialPortTest, ASecondOpenerFindsThePortBusy) {
  CollectingPort first, second;
  ASSERT_EQ(first.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  EXPECT_EQ(second.Open(kCom, 9600, Parity::None), SerialStatus::Busy);
  EXPECT_FALSE(second.IsOpen());
  // Busy is reported even though the holder lives in the same process, and it ends with the
  // holder's Close.
  EXPECT_EQ(SerialPort::Probe(kCom), SerialStatus::Busy);
  first.Close();
  EXPECT_EQ(SerialPort::Probe(kCom), SerialStatus::Ok);
}

TEST_F(SerialPortTest, ProbeTellsMissingAndNotATtyApart) {
  EXPECT_EQ(SerialPort::Probe(kCom), SerialStatus::Ok);
  // /dev/null exists and can be opened, but it is not a terminal.
  std::filesystem::create_symlink("/dev/null", folder_ / "com8");
  EXPECT_EQ(SerialPort::Probe(8), SerialStatus::NotATty);
  // A dangling link: the name is mapped but its target does not exist, which must give the same
  // answer as no mapping.
  std::filesystem::create_symlink(folder_ / "nothing-here", folder_ / "com9");
  EXPECT_EQ(SerialPort::Probe(9), SerialStatus::Missing);
  EXPECT_EQ(SerialPort::Probe(250), SerialStatus::Missing);  // no mapping at all
  CollectingPort port;
  EXPECT_EQ(port.Open(250, 9600, Parity::None), SerialStatus::Missing);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, HangUpEndsTheReceiveThreadAndReportsClosed) {
  CollectingPort port;
  std::mutex m;
  std::condition_variable cv;
  bool vanished = false;
  // Set before Open so that it is in place when reception starts. It runs on the port's thread,
  // hence the mutex around the flag.
  port.SetVanishedCallback([&] {
    std::lock_guard lock(m);
    vanished = true;
    cv.notify_all();
  });
  ASSERT_EQ(port.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
  ::close(slave_);  // only the port holds the slave now
  // Keeps TearDown from closing the same descriptor number a second time.
  slave_ = -1;
  CloseMaster();
  {
    std::unique_lock lock(m);
    // The predicate also covers a callback that ran before this wait began; its notification alone
    // would be missed.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return vanished; }));
  }
  // The callback is the thread's last act, so nothing is left to spin.
  EXPECT_FALSE(port.IsOpen());
  const std::uint8_t byte[] = {1};
  EXPECT_EQ(port.Write(byte), SerialStatus::Closed);
  port.Close();
  EXPECT_EQ(port.NativeHandle(), -1);
}

// Expected flags for one parity: enabled applies to both PARENB and INPCK, odd to PARODD.
struct ParityCase {
  Parity parity;
  bool enabled;
  bool odd;
};

class LineSettingsTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(LineSettingsTest, EightDataBitsOneStopNoFlowControl) {
  termios t{};
  // Starts from the opposite of what is wanted, so a bit that is merely left alone fails the test.
  // PARODD, for example, must be cleared for None and Even.
  t.c_cflag = CSTOPB | CRTSCTS | CS7 | PARODD | HUPCL;
  t.c_iflag = IXON | IXOFF | ICRNL;
  t.c_lflag = ICANON | ECHO;
  ASSERT_TRUE(MakeLineSettings(t, 9600, GetParam().parity));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));
  // CLOCAL makes the line ignore carrier detect, and CREAD turns the receiver on.
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_EQ(static_cast<bool>(t.c_cflag & PARENB), GetParam().enabled);
  EXPECT_EQ(static_cast<bool>(t.c_cflag & PARODD), GetParam().odd);
  EXPECT_EQ(static_cast<bool>(t.c_iflag & INPCK), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Parities, LineSettingsTest,
                         ::testing::Values(ParityCase{Parity::None, false, false},
                                           ParityCase{Parity::Odd, true, true},
                                           ParityCase{Parity::Even, true, false}),
                         [](const auto& info) {
                           // Names each case by its parity, so a failure reads as None, Odd or
                           // Even instead of an index.
                           return std::string(info.param.parity == Parity::None  ? "None"
                                              : info.param.parity == Parity::Odd ? "Odd"
                                                                                 : "Even");
                         });

TEST(LineSettings, RefusesUnknownSpeedsAndParities) {
  termios t{};
  // 300 and 230400 lie on either side of the 1200 to 115200 range that the port test opens with.
  EXPECT_FALSE(MakeLineSettings(t, 300, Parity::None));
  EXPECT_FALSE(MakeLineSettings(t, 230400, Parity::None));
  EXPECT_FALSE(MakeLineSettings(t, 9600, static_cast<Parity>(3)));
  EXPECT_FALSE(MakeLineSettings(t, 9600, static_cast<Parity>(-1)));
}

}  // namespace
}  // namespace tarnwick
