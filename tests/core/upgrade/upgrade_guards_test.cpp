// What keeps either transfer from stalling or from sending a wrong image: the reply watchdog,
// a lost port, the size limits of an image, and "APP升级" after a transfer that stopped midway.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "upgrade/memory_image_source.h"
#include "upgrade/nb_upgrade.h"
#include "upgrade/serial_upgrade.h"
#include "upgrade/upgrade_texts.h"
#include "upgrade_test_util.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;
using test::Bytes;
using test::NbReply;
using test::SerialReply;
using test::TestImage;

const std::string kPath = "/firmware/app.bin";

// One protocol as these tests drive it: how to build it and how its terminal acknowledges a
// block.
struct Protocol {
  const char* name;
  std::function<std::unique_ptr<FirmwareUpgrade>(ImageSource&)> make;
  std::uint8_t ackCode;
  Bytes ack;
  bool asksForUpgradeMode;  // no first-block marker: a restart needs the terminal ready again
  friend void PrintTo(const Protocol& p, std::ostream* os) { *os << p.name; }
};

const Protocol kSerial{"Serial", [](ImageSource& i) { return std::make_unique<SerialUpgrade>(i); },
                       0x05, SerialReply(0x05, 0x01), true};
const Protocol kNb{"Nb", [](ImageSource& i) { return std::make_unique<NbUpgrade>(i); }, 0xEF,
                   NbReply(0xEF, "ACK"), false};

class UpgradeGuardTest : public ::testing::TestWithParam<Protocol> {
 protected:
  void SetUp() override { upgrade = GetParam().make(images); }

  // Starts an image of `size` bytes; the first block is out.
  void Start(std::size_t size) {
    images.Put(kPath, TestImage(size));
    ASSERT_FALSE(upgrade->Start(kPath).packet.empty());
  }
  UpgradeStep Ack() { return upgrade->OnReply(GetParam().ackCode, GetParam().ack); }

  MemoryImageSource images;
  std::unique_ptr<FirmwareUpgrade> upgrade;
};

TEST_P(UpgradeGuardTest, WatchdogFiresAtTheLimitNotBefore) {
  EXPECT_EQ(upgrade->ReplyTimeout(), 10s);
  Start(2048);
  EXPECT_TRUE(upgrade->AwaitingReply());
  // The limit counts from the first tick after the packet went out.
  EXPECT_TRUE(upgrade->OnTick(Ms(5000)).message.empty());
  EXPECT_TRUE(upgrade->OnTick(Ms(14999)).message.empty());
  EXPECT_TRUE(upgrade->AwaitingReply());

  const UpgradeStep step = upgrade->OnTick(Ms(15000));
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text, NoReplyText(WhereText(1, false), 10s));
  EXPECT_TRUE(step.message.error);
  EXPECT_FALSE(step.log.empty());
  EXPECT_EQ(upgrade->Phase(), UpgradePhase::Interrupted);
  EXPECT_FALSE(upgrade->FileOpen());
  EXPECT_FALSE(upgrade->AwaitingReply());
  EXPECT_EQ(upgrade->ProgressPosition(), 1);  // the bar shows where it stopped

  // Once only, and a late acknowledgement sends nothing.
  EXPECT_TRUE(upgrade->OnTick(Ms(30000)).message.empty());
  EXPECT_TRUE(Ack().packet.empty());
}

TEST_P(UpgradeGuardTest, EachBlockGetsTheFullTimeAgain) {
  upgrade->SetReplyTimeout(3s);
  Start(2048);
  (void)upgrade->OnTick(Ms(1000));
  (void)upgrade->OnTick(Ms(3900));
  ASSERT_FALSE(Ack().packet.empty());  // block 2 out at 3.9 s
  EXPECT_TRUE(upgrade->OnTick(Ms(3910)).message.empty());
  EXPECT_TRUE(upgrade->OnTick(Ms(6909)).message.empty());
  EXPECT_EQ(upgrade->OnTick(Ms(6910)).message.text, NoReplyText(WhereText(2, false), 3s));
}

TEST_P(UpgradeGuardTest, TheVerdictOnTheEndPacketIsWatchedToo) {
  upgrade->SetReplyTimeout(1s);
  Start(100);
  (void)upgrade->OnTick(Ms(0));
  ASSERT_EQ(Ack().packet.empty(), false);  // the end packet
  ASSERT_EQ(upgrade->Phase(), UpgradePhase::EndSent);
  (void)upgrade->OnTick(Ms(500));
  EXPECT_TRUE(upgrade->OnTick(Ms(1499)).message.empty());
  EXPECT_EQ(upgrade->OnTick(Ms(1500)).message.text, NoReplyText(WhereText(0, true), 1s));
}

TEST_P(UpgradeGuardTest, NoWatchdogWithoutATransfer) {
  images.Put(kPath, TestImage(2048));
  ASSERT_TRUE(upgrade->ChooseFile(kPath).message.empty());
  EXPECT_FALSE(upgrade->AwaitingReply());
  EXPECT_TRUE(upgrade->OnTick(Ms(0)).message.empty());
  EXPECT_TRUE(upgrade->OnTick(Ms(100000)).message.empty());
  EXPECT_TRUE(upgrade->FileOpen());
  Start(2048);
  (void)upgrade->OnTick(Ms(0));
  (void)upgrade->Stop();
  EXPECT_TRUE(upgrade->OnTick(Ms(100000)).message.empty());
}

TEST_P(UpgradeGuardTest, LostPortStopsAndSaysWhere) {
  Start(2048);  // 4 blocks
  ASSERT_FALSE(Ack().packet.empty());
  ASSERT_FALSE(Ack().packet.empty());  // block 3 in flight
  UpgradeStep step = upgrade->OnPortLost();
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text, PortLostText(WhereText(3, false), 2, 4));
  EXPECT_TRUE(step.message.error);
  EXPECT_FALSE(step.log.empty());
  EXPECT_FALSE(upgrade->FileOpen());
  EXPECT_FALSE(images.IsOpen());
  EXPECT_EQ(upgrade->Phase(), UpgradePhase::Interrupted);
  EXPECT_TRUE(upgrade->OnTick(Ms(1000000)).message.empty());

  // Again, or with nothing running: nothing to say.
  EXPECT_TRUE(upgrade->OnPortLost().message.empty());
}

// After an interruption the serial terminal may still be mid-transfer and would take a new
// first block for the next one: the first press only tells. The NB collector knows a new
// transfer by the first block's marker, so it starts at once.
TEST_P(UpgradeGuardTest, StartAfterAnInterruption) {
  Start(2048);
  (void)upgrade->OnPortLost();
  UpgradeStep step = upgrade->Start(kPath);
  if (GetParam().asksForUpgradeMode) {
    EXPECT_TRUE(step.packet.empty());
    EXPECT_EQ(step.message.text, FreshModeNeededText(WhereText(1, false)));
    step = upgrade->Start(kPath);
  }
  EXPECT_EQ(step.packet.size(), GetParam().asksForUpgradeMode ? 526u : 520u);
  EXPECT_TRUE(step.message.empty());
  EXPECT_EQ(upgrade->ProgressPosition(), 1);
}

struct SizeCase {
  std::uint64_t size;
  bool accepted;
};

TEST_P(UpgradeGuardTest, ImageSizeLimits) {
  for (const SizeCase c : {SizeCase{0, false}, SizeCase{1, true}, SizeCase{kMaxImageBytes, true},
                           SizeCase{kMaxImageBytes + 1, false}}) {
    SCOPED_TRACE(std::to_string(c.size));
    images.Put(kPath, Bytes(static_cast<std::size_t>(c.size), 0x11));
    const UpgradeStep chosen = upgrade->ChooseFile(kPath);
    EXPECT_EQ(chosen.message.empty(), c.accepted) << chosen.message.text.Text();
    EXPECT_EQ(upgrade->FileOpen(), c.accepted);
    const UpgradeStep started = upgrade->Start(kPath);
    EXPECT_EQ(started.packet.empty(), !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(started.message.text,
                c.size == 0 ? EmptyImageText(kPath) : OversizeImageText(kPath, c.size));
      EXPECT_EQ(upgrade->Phase(), UpgradePhase::Idle);
    }
    (void)upgrade->Stop();
    upgrade->OnUpgradeModeEntered();
  }
}

INSTANTIATE_TEST_SUITE_P(Protocols, UpgradeGuardTest, ::testing::Values(kSerial, kNb),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
