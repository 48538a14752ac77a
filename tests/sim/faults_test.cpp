// Faults on request: replies dropped, corrupted or split, noise, a long burst, a hang-up.
#include <gtest/gtest.h>

#include "link_harness.h"
#include "protocol/frame_types.h"

namespace tarnwick::sim::testing {
namespace {

using namespace frame_code;
using namespace frame_type;

// Switches on one fault at a time and checks both what the simulator wrote and what the tool
// accepted. Exchange hands over a command and ticks the line until a message passes the tool's
// framing or the tick limit runs out, while the harness's bursts keep every write, including those
// the tool rejects. Comparing the two tells a reply that was never sent from one that was sent but
// refused.
const Bytes kProbe = Hex("5E FF FF FF FF B0 E3 01 00 EE 16");

// The kind is fixed to Th, so a test that needs another terminal sets the faults on its own
// config.
SimConfig WithFaults(FaultOptions faults) {
  SimConfig c = ConfigFor(TerminalKind::Th);
  c.faults = std::move(faults);
  return c;
}

TEST(Faults, DroppedReplyIsNeverSent) {
  FaultOptions f;
  // Replies are numbered from 1. The probe draws reply 1, the humidity read would draw reply 2,
  // and the reboot draws reply 3, so a dropped reply still uses up its number.
  f.dropReply = {2};
  LinkHarness h(WithFaults(f));
  EXPECT_TRUE(h.Exchange(kProbe).has_value());
  EXPECT_FALSE(h.Exchange(Command(kHumidity, kReadConfig), 300).has_value());
  const auto third = h.Exchange(Command(kHumidity, kReboot));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->bytes[6], kReboot);
  EXPECT_EQ(h.bursts.size(), 2u);
  EXPECT_TRUE(h.LogHas("reply 2 dropped"));
}

TEST(Faults, CorruptedSumIsRejectedByTheTool) {
  FaultOptions f;
  f.corruptSum = {1};
  LinkHarness h(WithFaults(f));
  EXPECT_FALSE(h.Exchange(kProbe, 300).has_value());
  ASSERT_EQ(h.bursts.size(), 1u);
  Bytes repaired = h.bursts[0].bytes;
  // The sum is the byte before the last. In kProbe the nine bytes before it add up to 0x5EE, whose
  // low byte is EE. Taking one off the reply's sum must make the frame valid again, which proves
  // that nothing else was changed.
  --repaired[repaired.size() - 2];
  EXPECT_TRUE(CheckFrame(repaired)) << "only the sum is off, by one";
  EXPECT_TRUE(h.Exchange(kProbe).has_value()) << "the next reply is whole";
}

TEST(Faults, SplitReplyArrivesAsTwoMessagesHalfASecondApart) {
  FaultOptions f;
  f.splitReply = {1};
  LinkHarness h(WithFaults(f));
  EXPECT_FALSE(h.Exchange(kProbe, 300).has_value()) << "neither half passes the frame check";
  ASSERT_EQ(h.bursts.size(), 2u);
  EXPECT_EQ(h.bursts[1].tick - h.bursts[0].tick, 50);
  // Joining the halves in order must give back one valid frame, so the split neither loses nor
  // alters a byte.
  Bytes joined = h.bursts[0].bytes;
  joined.insert(joined.end(), h.bursts[1].bytes.begin(), h.bursts[1].bytes.end());
  EXPECT_TRUE(CheckFrame(joined));
  EXPECT_EQ(joined[6], kReadVersion);
}

TEST(Faults, BurstComesOnceAfterTheFirstCommandAndTheLineRecovers) {
  FaultOptions f;
  f.burst = true;
  LinkHarness h(WithFaults(f));
  h.RunTicks(300);
  EXPECT_TRUE(h.bursts.empty()) << "nothing before the tool has spoken";
  ASSERT_TRUE(h.Exchange(kProbe).has_value());
  // This has to be read before more ticks run, while the last burst is still the probe's reply.
  const std::int64_t replied = h.bursts.back().tick;
  h.RunTicks(400);
  ASSERT_EQ(h.bursts.size(), 2u);
  EXPECT_EQ(h.bursts[1].bytes.size(), 2048u);
  EXPECT_EQ(h.bursts[1].tick - replied, 100);
  h.RunTicks(2000);
  EXPECT_EQ(h.bursts.size(), 2u) << "once only";
  const auto after = h.Exchange(kProbe);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->bytes[6], kReadVersion);
}

TEST(Faults, GarbageComesOnItsScheduleAndRepliesStillGetThrough) {
  FaultOptions f;
  f.garbageEveryTicks = 100;
  LinkHarness h(WithFaults(f));
  h.RunTicks(500);
  ASSERT_EQ(h.bursts.size(), 5u);
  for (std::size_t i = 0; i < h.bursts.size(); ++i) {
    EXPECT_EQ(h.bursts[i].tick, static_cast<std::int64_t>(100 * (i + 1)));
    EXPECT_GE(h.bursts[i].bytes.size(), 1u);
    EXPECT_LE(h.bursts[i].bytes.size(), 24u);
  }
  // A limit of 0 runs no ticks, so this only looks at what the tool has already accepted during
  // the 500 ticks.
  EXPECT_FALSE(h.NextMessage(0).has_value()) << "noise is no frame";
  h.RunTicks(50);  // tick 550: the probe closes at 580, clear of the noise at 600
  const auto reply = h.Exchange(kProbe);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bytes[6], kReadVersion);
}

TEST(Faults, HangupFallsDueAtItsTime) {
  FaultOptions f;
  f.hangupAfterTicks = 200;
  // No harness is needed, as only the clock matters. The fault falls due on tick 200 itself, not
  // on the one after.
  Simulator sim(WithFaults(f), nullptr);
  for (int i = 0; i < 199; ++i) sim.Tick();
  EXPECT_FALSE(sim.HangupDue());
  sim.Tick();
  EXPECT_TRUE(sim.HangupDue());
}

TEST(Faults, CountsRepliesOfEveryKind) {
  // Upgrade replies count as replies too: the second one here is the first block reply.
  SimConfig c = ConfigFor(TerminalKind::Level);
  c.faults.dropReply = {2};
  LinkHarness h(c);
  EXPECT_TRUE(h.Exchange(Command(kLevel, kNbUpgrade)).has_value());
  EXPECT_FALSE(h.Exchange(Hex("FA 80 EF 00 00 01 AA 14 0D"), 300).has_value());
}

}  // namespace
}  // namespace tarnwick::sim::testing
