// Unasked reports on a schedule: the codes each kind sends, alarms now and then, and the
// alarm acknowledgement the tool sends back.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "link_harness.h"
#include "protocol/frame_types.h"

namespace tarnwick::sim::testing {
namespace {

using namespace frame_code;
using namespace frame_type;

// One report falls due every 100 ticks. With alarmEvery at n, every nth report is an alarm for the
// kinds that send alarms; 0 turns alarms off.
SimConfig Reporting(TerminalKind kind, std::uint32_t alarmEvery) {
  SimConfig c = ConfigFor(kind);
  c.reportEveryTicks = 100;
  c.alarmEvery = alarmEvery;
  return c;
}

// The frames the tool accepts during `ticks`.
std::vector<ToolMessage> Collect(LinkHarness& h, int ticks) {
  std::vector<ToolMessage> out;
  const std::int64_t end = h.Sim().Now() + ticks;
  while (h.Sim().Now() < end) {
    // Each wait gets only the ticks that are left, so the collection doesn't run past its end
    // however late a message comes.
    if (auto m = h.NextMessage(static_cast<int>(end - h.Sim().Now()))) out.push_back(*m);
  }
  return out;
}

std::vector<std::uint8_t> Codes(const std::vector<ToolMessage>& frames) {
  std::vector<std::uint8_t> out;
  for (const auto& f : frames) out.push_back(f.bytes[6]);
  return out;
}

struct ReportCase {
  const char* name;
  TerminalKind kind;
  std::uint32_t alarmEvery;
  std::vector<std::uint8_t> codes;  // of the first six reports
  std::size_t payloadSize;
};

class Reports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Reports, KindSendsItsOwnReports) {
  const ReportCase& c = GetParam();
  LinkHarness h(Reporting(c.kind, c.alarmEvery));
  // Reports fall due at ticks 100 to 600, and the last 50 ticks give the sixth time to cross the
  // line. The seventh, at 700, stays out.
  const auto frames = Collect(h, 650);
  // Comparing whole lists checks the number of reports too. For the kind that sends none, this is
  // the check that counts, as the loop below has nothing to visit.
  EXPECT_EQ(Codes(frames), c.codes);
  for (const auto& f : frames) {
    EXPECT_EQ(f.route, ToolMessage::Route::Frame);
    EXPECT_EQ(f.bytes[5], FrameTypeOf(c.kind));
    EXPECT_EQ(Bytes(f.bytes.begin() + 1, f.bytes.begin() + 5), Hex("00 00 30 39"));
    EXPECT_EQ(PayloadOf(f.bytes).size(), c.payloadSize);
  }
}

// With an alarm every third report, th sends a temperature alarm third and a humidity alarm sixth.
// Smoke opens with kReport3 and sends its alarm, kReport2, fourth. Angle and level are given an
// alarm interval as well, to show that it changes nothing for them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Reports,
    ::testing::Values(ReportCase{"th",
                                 TerminalKind::Th,
                                 3,
                                 {kReport1, kReport1, kTempAlarm, kReport1, kReport1,
                                  kHumidityAlarm},
                                 6},
                      ReportCase{"smoke_selfcheck_first",
                                 TerminalKind::Smoke,
                                 4,
                                 {kReport3, kReport1, kReport1, kReport2, kReport1, kReport1},
                                 2},
                      ReportCase{"angle_both_codes_no_alarms",
                                 TerminalKind::Angle,
                                 1,
                                 {kReport1, kReport2, kReport1, kReport2, kReport1, kReport2},
                                 4},
                      ReportCase{"level",
                                 TerminalKind::Level,
                                 2,
                                 {kReport1, kReport1, kReport1, kReport1, kReport1, kReport1},
                                 4},
                      ReportCase{"vibration_sends_none", TerminalKind::Vibration, 1, {}, 0},
                      ReportCase{"th_without_alarms",
                                 TerminalKind::Th,
                                 0,
                                 {kReport1, kReport1, kReport1, kReport1, kReport1, kReport1},
                                 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reports, NoneUnlessAsked) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  h.RunTicks(2000);
  EXPECT_TRUE(h.bursts.empty());
}

TEST(Reports, ValuesChange) {
  LinkHarness h(Reporting(TerminalKind::Level, 0));
  const auto frames = Collect(h, 1050);
  ASSERT_EQ(frames.size(), 10u);
  // A set keeps equal payloads once, so its size is the number of different values. More than five
  // out of ten leaves room for some repeats.
  std::set<Bytes> levels;
  for (const auto& f : frames) levels.insert(PayloadOf(f.bytes));
  EXPECT_GT(levels.size(), 5u);
}

TEST(Reports, TemperatureAlarmLiesBeyondTheConfiguredThreshold) {
  LinkHarness h(Reporting(TerminalKind::Th, 1));
  // Threshold -5 °C (FF CE), humidity 85 %RH.
  h.Exchange(
      Hex("5E FF FF FF FF B0 E1 11 00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52 C6 16"));
  for (const auto& f : Collect(h, 250)) {
    const Bytes p = PayloadOf(f.bytes);
    if (f.bytes[6] == kTempAlarm) {
      // Temperatures are signed tenths of a degree, high byte first: FF CE is -50, or -5.0 °C.
      // Without the cast, FF D8 (-40) would read as 65496, and any negative value would pass the
      // check.
      EXPECT_GT(static_cast<std::int16_t>(p[2] << 8 | p[3]), -50);
    } else if (f.bytes[6] == kHumidityAlarm) {
      // Humidity is in tenths of a percent and not negative, so it needs no cast: 03 52 is 850, or
      // 85.0 %RH.
      EXPECT_GT(p[4] << 8 | p[5], 850);
    }
  }
}

TEST(Reports, AlarmAcknowledgementIsNoted) {
  LinkHarness h(Reporting(TerminalKind::Smoke, 1));
  const auto alarm = h.NextMessage(150);
  ASSERT_TRUE(alarm);
  ASSERT_EQ(alarm->bytes[6], kReport2);
  // What the tool writes back for an alarm.
  h.ToolWrites(AlarmAck(std::span<const std::uint8_t, 4>(alarm->bytes.data() + 1, 4)));
  // The simulator takes a message as complete after 30 silent ticks, so 31 are enough for it to be
  // noted. The next report is due later than that, which keeps the burst count below at one.
  h.RunTicks(31);
  EXPECT_EQ(h.Sim().AlarmAcksReceived(), 1u);
  EXPECT_TRUE(h.LogHas("alarm acknowledgement received: 5E 00 00 30 39 16"));
  EXPECT_TRUE(h.bursts.size() == 1) << "an acknowledgement is not answered";
}

TEST(Reports, ForeignAcknowledgementIsNotedAsSuch) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  // The address ends in 3A, one above the unit's own 30 39. The acknowledgement is logged but not
  // counted.
  h.ToolWrites(Hex("5E 00 00 30 3A 16"));
  h.RunTicks(31);
  EXPECT_EQ(h.Sim().AlarmAcksReceived(), 0u);
  EXPECT_TRUE(h.LogHas("another address: 5E 00 00 30 3A 16"));
}

TEST(Reports, AcknowledgementWithoutAnAlarmIsNoted) {
  // No reports are set up here, so no alarm has gone out that this could acknowledge.
  LinkHarness h(ConfigFor(TerminalKind::Th));
  h.ToolWrites(Hex("5E 00 00 30 39 16"));
  h.RunTicks(31);
  EXPECT_TRUE(h.LogHas("no alarm outstanding"));
}

TEST(Reports, PausedWhileAnImageIsComingIn) {
  LinkHarness h(Reporting(TerminalKind::Level, 0));
  // A first NB block of 4 bytes opens a transfer; nothing is reported until it ends.
  h.ToolWrites(Hex("FA 80 EF 00 00 04 01 02 03 04 77 0D"));
  // Five report intervals pass here, so a schedule that kept running would show up as extra
  // bursts.
  h.RunTicks(500);
  ASSERT_EQ(h.bursts.size(), 1u) << "only the ACK";
  // Closes the transfer with figures that fit the block above: 4 is its length and 0A the sum of
  // its bytes, 1 + 2 + 3 + 4.
  h.ToolWrites(Hex("FA 80 EF FF 00 08 00 00 00 04 00 00 00 0A 7E 0D"));
  h.RunTicks(200);
  ASSERT_GE(h.bursts.size(), 3u) << "the verdict, then reports again";
  // The last burst has to pass the check for device frames, as a report does.
  EXPECT_TRUE(CheckFrame(h.bursts.back().bytes));
}

TEST(Reports, ReportAndReplyNeverShareAMessage) {
  // A command whose answer falls due in the same tick as a report: the tool must still see two
  // messages, each passing its frame check.
  LinkHarness h(Reporting(TerminalKind::Th, 0));
  // 70 ticks plus the 30 of silence that end a command make 100, the tick of the first report.
  h.RunTicks(70);
  h.ToolWrites(Command(kHumidity, kReadVersion));  // closes at tick 100 with the report
  const auto first = h.NextMessage();
  const auto second = h.NextMessage();
  ASSERT_TRUE(first && second);
  // A set, because either message may go first; what matters is that both arrive whole.
  std::set<std::uint8_t> codes{first->bytes[6], second->bytes[6]};
  EXPECT_EQ(codes, (std::set<std::uint8_t>{kReport1, kReadVersion}));
  // The tool tells messages apart by the silence between them, so the second has to keep 30 ticks,
  // 300 ms, from the first.
  EXPECT_GE(second->tick - first->tick, 30);
}

}  // namespace
}  // namespace tarnwick::sim::testing
