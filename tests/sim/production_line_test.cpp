// The simulator as a production line: units come and go on the same line, driven by its tick,
// and a faulty unit stores its network address one too high.
#include <gtest/gtest.h>

#include <string>

#include "link_harness.h"
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"

namespace tarnwick::sim::testing {
namespace {

using namespace frame_code;
using namespace frame_type;

// Bounds the loops below, so that a unit that never leaves makes an assertion fail instead of
// hanging the test. At 10 ms a tick this is 1000 simulated seconds.
constexpr int kGiveUpTicks = 100000;

// gapTicks counts twice in these tests: as the quiet time after which a unit leaves, and as the
// time the line then stays empty. Tracing is on because the tests look for plug events in the log,
// which stays empty without it.
SimConfig LineOf(TerminalKind kind, std::uint32_t units, std::int64_t gapTicks) {
  SimConfig c = ConfigFor(kind);
  c.line.units = units;
  c.line.swapGapTicks = gapTicks;
  c.trace = true;
  return c;
}

// Runs until the next unit is plugged in and returns its number.
std::uint32_t RunToNextUnit(LinkHarness& h) {
  const std::uint32_t unit = h.Sim().Unit();
  // Both conditions are needed: a higher number shows that the unit has changed, Plugged() that it
  // is on the line and can answer. If the loop gives up, the caller sees a number other than the
  // one it expects.
  for (int i = 0; i < kGiveUpTicks && !(h.Sim().Unit() > unit && h.Sim().Plugged()); ++i) {
    h.Tick();
  }
  return h.Sim().Unit();
}

// Returns at once if the line is already empty. Giving up isn't reported, so the test has to check
// the state or the log itself.
void RunToUnplugged(LinkHarness& h) {
  for (int i = 0; i < kGiveUpTicks && h.Sim().Plugged(); ++i) h.Tick();
}

void RunUntil(LinkHarness& h, std::int64_t tick) {
  while (h.Sim().Now() < tick) h.Tick();
}

const Bytes kThConfig = Hex("00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52");

TEST(ProductionLine, UnitWaitsForTheToolThenLeavesTheGapAfterItsLastAnswer) {
  LinkHarness h(LineOf(TerminalKind::Th, 2, 100));
  EXPECT_TRUE(h.LogHas("unit 1 plugged in, address 12345"));
  h.RunTicks(1000);
  EXPECT_TRUE(h.Sim().Plugged()) << "a unit nobody has talked to stays on the line";

  ASSERT_TRUE(h.Exchange(Command(kHumidity, kReadVersion)));
  // Shorter than the gap of 100, so the unit is still there for the next command. That command
  // differs from the first and so starts the gap again.
  h.RunTicks(60);
  ASSERT_TRUE(h.Exchange(Command(kHumidity, kReadConfig)));
  const std::int64_t lastAnswer = h.bursts.back().tick;

  // Checks both sides of the limit: 99 ticks after the last answer the unit is still plugged in,
  // and the next tick, the hundredth, takes it away.
  RunUntil(h, lastAnswer + 99);
  EXPECT_TRUE(h.Sim().Plugged());
  h.Tick();
  EXPECT_FALSE(h.Sim().Plugged());
  EXPECT_EQ(h.LogTick("unit 1 unplugged"), lastAnswer + 100);
}

TEST(ProductionLine, SilentWhileUnpluggedThenTheNextUnitAnswers) {
  SimConfig c = LineOf(TerminalKind::Th, 2, 100);
  // Reports come more often than the gap of 100 ticks, and the unit must leave all the same: its
  // own unasked output doesn't hold it.
  c.reportEveryTicks = 30;
  c.alarmEvery = 0;
  LinkHarness h(c);
  h.ToolWrites(Command(kHumidity, kReadVersion));
  RunToUnplugged(h);
  const std::int64_t unplugged = h.Sim().Now();

  // A command during the gap is lost with the unit; nothing is sent, not even reports.
  h.RunTicks(10);
  h.ToolWrites(Command(kHumidity, kReadVersion));
  // With the 10 ticks above this makes 99 of the 100 ticks the line stays empty; the single tick
  // below brings the next unit.
  h.RunTicks(89);
  EXPECT_FALSE(h.Sim().Plugged());
  h.Tick();
  EXPECT_TRUE(h.Sim().Plugged());
  EXPECT_EQ(h.Sim().Unit(), 2u);
  EXPECT_EQ(h.LogTick("unit 2 plugged in, address 12346"), unplugged + 100);
  h.RunTicks(300);
  int reports = 0;
  for (const Burst& b : h.bursts) {
    // Bursts up to this tick belong to unit 1; the checks below are for what came afterwards.
    if (b.tick <= unplugged) continue;
    EXPECT_GE(b.tick, unplugged + 100) << "sent while unplugged";
    EXPECT_NE(b.bytes[6], kReadVersion) << "answered a command sent while unplugged";
    // 30 3A is 12346: unit 2 has the address after unit 1's 12345.
    EXPECT_EQ(Bytes(b.bytes.begin() + 1, b.bytes.begin() + 5), Hex("00 00 30 3A"));
    ++reports;
  }
  // Without a burst the loop above would check nothing and still pass.
  EXPECT_GT(reports, 0) << "the new unit reports";
}

TEST(ProductionLine, EachUnitComesWithAFreshConfigurationOfItsOwn) {
  SimConfig c = LineOf(TerminalKind::Th, 3, 100);
  // The key is the unit number. Units 1 and 3 have no entry and keep the version text of their
  // kind.
  c.line.unitVersions[2] = "TH-SIM V1.3.1";
  LinkHarness h(c);
  ASSERT_TRUE(h.Exchange(Command(kHumidity, kWriteConfig, kThConfig)));
  // Shows that the write took effect in unit 1. Otherwise a factory configuration in unit 2
  // wouldn't prove that it started afresh.
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kHumidity, kReadConfig))->bytes), kThConfig);
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kHumidity, kReadVersion))->bytes),
            Hex("54 48 2D 53 49 4D 20 56 31 2E 33 2E 30"));  // TH-SIM V1.3.0

  ASSERT_EQ(RunToNextUnit(h), 2u);
  const Bytes second = PayloadOf(h.Exchange(Command(kHumidity, kReadConfig))->bytes);
  EXPECT_EQ(second, FactoryConfig(TerminalKind::Th, RadioSide::Lora, 12346));
  EXPECT_NE(second, kThConfig);
  // The factory configuration depends on the address, so this rules out a second unit that merely
  // got the first one's defaults back.
  EXPECT_NE(second, FactoryConfig(TerminalKind::Th, RadioSide::Lora, 12345));
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kHumidity, kReadVersion))->bytes),
            Hex("54 48 2D 53 49 4D 20 56 31 2E 33 2E 31"))
      << "its own version text";

  ASSERT_EQ(RunToNextUnit(h), 3u);
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kHumidity, kReadVersion))->bytes),
            Hex("54 48 2D 53 49 4D 20 56 31 2E 33 2E 30"))
      << "back to the kind's version text";
}

// A station watches for the unit to go by polling it; the polls must not keep it plugged in.
TEST(ProductionLine, RepeatedPollsDoNotHoldTheUnit) {
  struct Case {
    const char* name;
    bool writeFirst;
  };
  for (const Case& c : {Case{"after its configuration", true}, Case{"polled only", false}}) {
    // A poll and its pause take far less than 200 ticks. If each poll restarted the gap, the unit
    // would stay until the loop gives up.
    LinkHarness h(LineOf(TerminalKind::Th, 2, 200));
    if (c.writeFirst) {
      ASSERT_TRUE(h.Exchange(Command(kHumidity, kWriteConfig, kThConfig)));
    }
    std::optional<std::int64_t> firstPoll;
    int polls = 0;
    while (h.Sim().Plugged() && h.Sim().Now() < kGiveUpTicks) {
      // A poll can go unanswered when the unit leaves in the middle of it, so just the answered
      // ones are counted.
      if (h.Exchange(Command(kHumidity, kReadVersion), 100)) {
        ++polls;
        if (!firstPoll) firstPoll = h.bursts.back().tick;
      }
      h.RunTicks(20);
    }
    ASSERT_TRUE(firstPoll) << c.name;
    // Several answers must fall within the gap, or the test wouldn't show that repeats leave it
    // running.
    EXPECT_GE(polls, 3) << c.name;
    // The first poll differs from what came before (or is the unit's first answer).
    EXPECT_EQ(h.LogTick("unit 1 unplugged"), *firstPoll + 200) << c.name;
  }
}

TEST(ProductionLine, AfterTheLastUnitTheLineStaysSilent) {
  SimConfig c = LineOf(TerminalKind::Smoke, 2, 50);
  c.reportEveryTicks = 100;
  LinkHarness h(c);
  h.ToolWrites(Command(kSmoke, kReadVersion));
  ASSERT_EQ(RunToNextUnit(h), 2u);
  h.ToolWrites(Command(kSmoke, kReadVersion));
  RunToUnplugged(h);
  EXPECT_TRUE(h.LogHas("unit 2 unplugged; that was the last unit"));
  const std::size_t sent = h.bursts.size();
  // 50 rounds of 200 ticks are 10000 ticks, 200 times the gap, with a command in each round. A
  // third unit, a late answer or a scheduled report would show in the checks below.
  for (int i = 0; i < 50; ++i) {
    h.ToolWrites(Command(kSmoke, kReadVersion));
    h.RunTicks(200);
  }
  EXPECT_FALSE(h.Sim().Plugged());
  EXPECT_EQ(h.Sim().Unit(), 2u);
  EXPECT_EQ(h.bursts.size(), sent);
  EXPECT_FALSE(h.LogHas("unit 3"));
}

TEST(ProductionLine, WithoutALineTheUnitNeverLeaves) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  ASSERT_TRUE(h.Exchange(Command(kHumidity, kReadVersion)));
  h.RunTicks(100000);
  EXPECT_TRUE(h.Sim().Plugged());
  EXPECT_TRUE(h.Exchange(Command(kHumidity, kReadVersion)));
}

struct FaultyCase {
  // Becomes part of the test's name, where gtest takes only letters, digits and underscores.
  const char* name;
  TerminalKind kind;
  const char* write;  // LoRa write payload
};

class FaultyUnit : public ::testing::TestWithParam<FaultyCase> {};

// The same write to a sound unit and to a faulty one: the read-backs differ only in the network
// address, which is one higher (mod 256) on the faulty one.
TEST_P(FaultyUnit, StoresTheNetworkAddressOneHigher) {
  const FaultyCase& c = GetParam();
  const std::uint8_t type = FrameTypeOf(c.kind);
  const Bytes write = Hex(c.write);
  // Builds a new simulator for each run, so the two read-backs can differ only through failUnits.
  // ASSERT can't be used in a lambda that returns a value; a missing answer gives empty bytes,
  // which the size check below catches.
  auto readBack = [&](bool faulty) {
    SimConfig config = ConfigFor(c.kind);
    if (faulty) config.line.failUnits = {1};
    LinkHarness h(config);
    EXPECT_TRUE(h.Exchange(Command(type, kWriteConfig, write)));
    const auto read = h.Exchange(Command(type, kReadConfig));
    return read ? PayloadOf(read->bytes) : Bytes{};
  };
  const Bytes sound = readBack(false);
  Bytes faulty = readBack(true);
  ASSERT_EQ(faulty.size(), sound.size());
  ASSERT_GT(sound.size(), kNetworkAddressAt);
  EXPECT_EQ(sound[kNetworkAddressAt], write[kNetworkAddressAt]);
  // The cast makes the sum wrap as a byte does: 05 becomes 06, and FF becomes 00 rather than 256.
  EXPECT_EQ(faulty[kNetworkAddressAt], static_cast<std::uint8_t>(sound[kNetworkAddressAt] + 1));
  // Evens out the one expected difference, so that comparing the whole payloads covers the
  // remaining bytes.
  faulty[kNetworkAddressAt] = sound[kNetworkAddressAt];
  EXPECT_EQ(faulty, sound) << "nothing else differs";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultyUnit,
    ::testing::Values(
        FaultyCase{"th", TerminalKind::Th, "00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52"},
        FaultyCase{"th_255_wraps_to_0", TerminalKind::Th,
                   "00 BC 61 4E 75 80 13 09 07 FF 02 00 1E FF CE 03 52"},
        FaultyCase{"smoke", TerminalKind::Smoke, "00 00 00 00 6C 80 12 0C 08 00 06 00"},
        FaultyCase{"angle", TerminalKind::Angle, "00 00 00 00 6C 80 12 0C 08 00 06 01"},
        FaultyCase{"level", TerminalKind::Level,
                   "00 BC 61 4E 75 80 13 09 07 05 02 05 A0 01 03 01 02 03 01 2C 07 02"},
        FaultyCase{"vibration", TerminalKind::Vibration,
                   "00 00 00 2A 6C 80 12 0C 07 00 00 00 00 05 00 3C 00 00 00 3F 00 00 A0 BF 00 00 "
                   "B4 42"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductionLine, OnlyTheFailingUnitIsFaulty) {
  SimConfig c = LineOf(TerminalKind::Th, 3, 100);
  // The faulty unit sits between two sound ones, so the test sees the fault both start and end
  // with its unit.
  c.line.failUnits = {2};
  LinkHarness h(c);
  for (std::uint32_t unit = 1; unit <= 3; ++unit) {
    // Unit 1 is on the line from the start; running to the next unit here would skip it.
    if (unit > 1) {
      ASSERT_EQ(RunToNextUnit(h), unit);
    }
    ASSERT_TRUE(h.Exchange(Command(kHumidity, kWriteConfig, kThConfig))) << unit;
    const Bytes read = PayloadOf(h.Exchange(Command(kHumidity, kReadConfig))->bytes);
    Bytes expected = kThConfig;
    if (unit == 2) expected[kNetworkAddressAt] = 0x06;
    EXPECT_EQ(read, expected) << "unit " << unit;
  }
  EXPECT_TRUE(h.LogHas("unit 2 plugged in, address 12346, faulty"));
  EXPECT_TRUE(h.LogHas("faulty unit: network address 5 taken as 6"));
}

TEST(ProductionLine, FaultyUnitKeepsItsNbConfiguration) {
  SimConfig c = ConfigFor(TerminalKind::Smoke);
  c.line.failUnits = {1};
  LinkHarness h(c);
  // The read-back has the last two bytes in the opposite order from the write, 1A 0A against 0A
  // 1A; the eight before them come back as written.
  ASSERT_TRUE(h.Exchange(Command(kSmoke, kNbWriteConfig, Hex("00 00 04 D2 0A 01 02 03 1A 0A"))));
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kSmoke, kNbReadConfig))->bytes),
            Hex("00 00 04 D2 0A 01 02 03 0A 1A"));
}

}  // namespace
}  // namespace tarnwick::sim::testing
