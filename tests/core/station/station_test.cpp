// The station's state machine on the test's clock against the simulator's terminal models.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "profile/unit_list.h"
#include "protocol/frame_types.h"
#include "results/results_failure.h"
#include "station/next_address.h"
#include "station/station.h"
#include "station/station_texts.h"
#include "station/unit_commands.h"
#include "station_rig.h"

namespace tarnwick::testing {
namespace {

namespace c = frame_code;

// Tests expect this text unchanged in the verdict and the record, and one test sets it as the
// profile's expected version, so it has to match what the simulated TH terminal answers.
constexpr char kThVersion[] = "TH-SIM V1.3.0";

// The network address is pinned to 3 so that tests can name both ends of a faulty read-back: 3
// written, 4 read. The dereference needs the default TH profile to hold a LoRa section.
Profile ThProfile() {
  Profile p = DefaultProfile(TerminalKind::Th);
  (*p.lora)["network_address"] = "3";
  return p;
}

// Timings, counting and the unit list stay at the plan's defaults, and a test changes just the
// ones it is about. The names and the hash are arbitrary; the first test looks for them again in
// the record.
StationPlan PlanFor(Profile profile) {
  StationPlan plan;
  plan.profile = std::move(profile);
  plan.firstNodeAddress = 1;
  plan.stationName = "line-a";
  plan.profileName = "th_line_a";
  plan.profileHash = "abc123";
  return plan;
}

// Used on the JSON texts of a record, so a test can check one key with its value without depending
// on the other fields or their order.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// gtest builds a new fixture for each test, so clock, line, store and observer start afresh. Tests
// that loop over cases build a Rig of their own per case for the same reason.
class StationTest : public ::testing::Test {
 protected:
  // A failed ASSERT in a void helper returns from the helper only; the calling test goes on with
  // its next statement.
  void Start(StationPlan plan) { ASSERT_TRUE(rig.station.Start(std::move(plan)).ok()); }
  // One unit plugged in, judged and unplugged again.
  void PassThrough(TerminalKind kind, bool faulty = false) {
    rig.line.Plug(kind);
    // Assigned on each call, not only when true, so that a unit after a faulty one stores its
    // values correctly again.
    rig.line.faulty = faulty;
    // Waiting for one more verdict than there already are lets a test call this repeatedly: with
    // two verdicts in hand it waits for the third.
    const std::size_t before = rig.observer.verdicts.size();
    ASSERT_TRUE(rig.RunUntilVerdicts(before + 1));
    rig.line.Unplug();
    // Any step other than AwaitingRemoval ends the wait. The station may go back to probing, or it
    // may have stopped, as it does when the last row of a unit list has been used.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.station.Step() != StationStep::AwaitingRemoval; }));
  }

  Rig rig;
};

TEST_F(StationTest, PassesAUnitWritesReadsBackAndRecordsIt) {
  Start(PlanFor(ThProfile()));
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntilVerdicts(1));

  const UnitVerdict& v = rig.observer.verdicts.at(0);
  EXPECT_EQ(v.verdict, Verdict::Pass);
  EXPECT_EQ(v.nodeAddress, "00000001");
  EXPECT_EQ(v.firmwareVersion, kThVersion);
  EXPECT_TRUE(v.differences.empty());
  // The answer to the probe also supplies the firmware version, so a single version read comes
  // before the write.
  EXPECT_EQ(rig.line.Codes(),
            (std::vector<std::uint8_t>{c::kReadVersion, c::kWriteConfig, c::kReadConfig}));

  ASSERT_EQ(rig.store.records.size(), 1u);
  const UnitRecord& r = rig.store.records[0];
  EXPECT_EQ(r.verdict, Verdict::Pass);
  EXPECT_EQ(r.kind, TerminalKind::Th);
  EXPECT_EQ(r.nodeAddress, "00000001");
  EXPECT_EQ(r.firmwareVersion, kThVersion);
  EXPECT_EQ(r.station, "line-a");
  EXPECT_EQ(r.profileName, "th_line_a");
  EXPECT_EQ(r.profileHash, "abc123");
  // The time is compared with a constant, so it must not depend on how many ticks the run took.
  EXPECT_EQ(r.timeMs, kWallMs);
  EXPECT_TRUE(r.reason.empty());
  // The plan's address 1 is written as eight digits with leading zeros. The whole JSON text is
  // printed if the search fails.
  EXPECT_TRUE(Contains(r.writtenValues, R"("node_address":"00000001")")) << r.writtenValues;
  EXPECT_TRUE(Contains(r.writtenValues, R"("network_address":"3")")) << r.writtenValues;
  // The read-back as the page shows it.
  EXPECT_TRUE(Contains(r.readValues, R"("frequency":"434.00")")) << r.readValues;
  EXPECT_EQ(rig.observer.counters.passed, 1);
  EXPECT_EQ(rig.observer.counters.failed, 0);
  // The rate depends on how long the run took, so only its sign is checked.
  EXPECT_GT(rig.observer.counters.unitsPerHour, 0.0);
  // The full history is compared, so a step that is reported twice, left out or out of order fails
  // here.
  EXPECT_EQ(rig.observer.steps,
            (std::vector<StationStep>{StationStep::WaitingForUnit, StationStep::Writing,
                                      StationStep::ReadingBack, StationStep::AwaitingRemoval}));
}

// Every kind, with every side it has: the read-back of each is compared by meaning (the angle
// terminal reports no power, the NB sides lay their fields out otherwise).
TEST_F(StationTest, EveryKindPassesWithTheSidesItsProfileHolds) {
  // The codes are the complete traffic up to the verdict, in sending order, so an extra or
  // repeated command fails the case as well.
  struct Case {
    TerminalKind kind;
    std::vector<std::uint8_t> codes;
  };
  // Smoke and level terminals have an NB side besides LoRa, which makes five commands instead of
  // three. Both writes go out before the first read-back, and LoRa comes before NB each time.
  const std::vector<Case> cases = {
      {TerminalKind::Th, {c::kReadVersion, c::kWriteConfig, c::kReadConfig}},
      {TerminalKind::Smoke,
       {c::kReadVersion, c::kWriteConfig, c::kNbWriteConfig, c::kReadConfig, c::kNbReadConfig}},
      {TerminalKind::Angle, {c::kReadVersion, c::kWriteConfig, c::kReadConfig}},
      {TerminalKind::Level,
       {c::kReadVersion, c::kWriteConfig, c::kNbWriteConfig, c::kReadConfig, c::kNbReadConfig}},
      {TerminalKind::Vibration, {c::kReadVersion, c::kWriteConfig, c::kReadConfig}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(KindName(k.kind)));
    Rig r;
    ASSERT_TRUE(r.station.Start(PlanFor(DefaultProfile(k.kind))).ok());
    r.line.Plug(k.kind);
    ASSERT_TRUE(r.RunUntilVerdicts(1));
    const UnitVerdict& v = r.observer.verdicts.at(0);
    EXPECT_EQ(v.verdict, Verdict::Pass) << v.reason.Text();
    EXPECT_EQ(r.line.Codes(), k.codes);
    // The probe counts too: it already has to carry the frame type of the profile's kind.
    for (const auto& s : r.line.sent) EXPECT_EQ(s.type, FrameTypeOf(k.kind));
  }
}

TEST_F(StationTest, AWriteOnlyOneSideIsWrittenAndReadBackAlone) {
  Profile p = DefaultProfile(TerminalKind::Level);
  // Without the LoRa section, its write and its read-back both drop out, leaving three of the five
  // commands a level terminal normally gets.
  p.lora.reset();
  Start(PlanFor(p));
  rig.line.Plug(TerminalKind::Level);
  ASSERT_TRUE(rig.RunUntilVerdicts(1));
  EXPECT_EQ(rig.observer.verdicts[0].verdict, Verdict::Pass)
      << rig.observer.verdicts[0].reason.Text();
  EXPECT_EQ(rig.line.Codes(),
            (std::vector<std::uint8_t>{c::kReadVersion, c::kNbWriteConfig, c::kNbReadConfig}));
  // The written values must not even hold an empty LoRa section, since the search would find its
  // key.
  EXPECT_FALSE(Contains(rig.store.records[0].writtenValues, "lora"));
}

TEST_F(StationTest, AUnitThatStoresAnotherValueFailsNamingTheField) {
  Start(PlanFor(ThProfile()));
  rig.line.Plug(TerminalKind::Th);
  // A faulty unit stores the network address one too high: 3 comes back as 4 here, and 5 as 6 in
  // the unit list test.
  rig.line.faulty = true;
  ASSERT_TRUE(rig.RunUntilVerdicts(1));

  const UnitVerdict& v = rig.observer.verdicts[0];
  EXPECT_EQ(v.verdict, Verdict::Fail);
  // Exactly one entry is expected, so the other fields have to compare as equal. An entry holds
  // the side, the field, the value written and the value read back, in that order.
  EXPECT_EQ(v.differences,
            (std::vector<FieldDifference>{{RadioSide::Lora, "network_address", "3", "4"}}));
  EXPECT_EQ(v.reason.Text(), "网络地址: 写入 3，读回 4");
  ASSERT_EQ(rig.store.records.size(), 1u);
  EXPECT_EQ(rig.store.records[0].verdict, Verdict::Fail);
  // The record keeps the reason as finished text, the same text the verdict shows.
  EXPECT_EQ(rig.store.records[0].reason, v.reason.Text());
  EXPECT_TRUE(Contains(rig.store.records[0].readValues, R"("network_address":"4")"));
  EXPECT_EQ(rig.observer.counters.failed, 1);
  EXPECT_EQ(rig.station.NextNodeAddress(), 1) << "a failed unit's address goes to the next unit";
  EXPECT_EQ(rig.station.Step(), StationStep::AwaitingRemoval);
}

TEST_F(StationTest, AnotherVersionFailsBeforeAnythingIsWritten) {
  Profile p = ThProfile();
  p.expectedVersion = "TH-SIM V2.0.0";
  Start(PlanFor(p));
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntilVerdicts(1));

  const UnitVerdict& v = rig.observer.verdicts[0];
  EXPECT_EQ(v.verdict, Verdict::Fail);
  // The reason has to name both versions, the one the profile expects and the one the unit
  // reported.
  EXPECT_TRUE(Contains(v.reason.Text(), "TH-SIM V2.0.0")) << v.reason.Text();
  EXPECT_TRUE(Contains(v.reason.Text(), kThVersion)) << v.reason.Text();
  EXPECT_EQ(v.firmwareVersion, kThVersion);
  rig.Run(2s);  // the unit stays on the line: only the same poll goes out
  // The loop starts at the first command of the run, so a write sent before the verdict would fail
  // it just as one sent afterwards would.
  for (const auto& s : rig.line.sent) EXPECT_EQ(s.code, c::kReadVersion);
  ASSERT_EQ(rig.store.records.size(), 1u);
  // The unit still gets a record, with an empty JSON object because no value was sent to it.
  EXPECT_EQ(rig.store.records[0].writtenValues, "{}");
}

TEST_F(StationTest, TheExpectedVersionLetsTheUnitThrough) {
  Profile p = ThProfile();
  p.expectedVersion = kThVersion;
  Start(PlanFor(p));
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntilVerdicts(1));
  EXPECT_EQ(rig.observer.verdicts[0].verdict, Verdict::Pass);
}

// A command the terminal never answers fails the unit once the reply time-out has run, not
// before, and the station then waits for the unit to go.
TEST_F(StationTest, AnUnansweredStepFailsAfterTheTimeout) {
  // The silent command decides the step in which the station gets stuck, and each step has a
  // reason text of its own.
  struct Case {
    std::uint8_t silentCode;
    StationStep step;
    std::string_view reason;
  };
  for (const Case& k : {Case{c::kWriteConfig, StationStep::Writing, kWriteNoAnswerText},
                        Case{c::kReadConfig, StationStep::ReadingBack, kReadBackNoAnswerText}}) {
    SCOPED_TRACE(std::string(k.reason));
    Rig r;
    StationPlan plan = PlanFor(ThProfile());
    // Set here rather than left at the default because the waiting times below are worked out from
    // 3000 ms.
    plan.timings.replyTimeout = 3000ms;
    ASSERT_TRUE(r.station.Start(plan).ok());
    r.line.Plug(TerminalKind::Th);
    // Only this one command goes unanswered. The version read still gets its reply, which is what
    // brings the station as far as the step under test.
    r.line.muted = {k.silentCode};
    ASSERT_TRUE(r.RunUntil(
        [&] { return !r.line.sent.empty() && r.line.sent.back().code == k.silentCode; }));
    // The command went out in the tick that has just ended, so the sending time lies 10 ms back.
    // Running 2980 ms more makes 2990 ms, still without a verdict; another 20 ms makes 3010 ms,
    // past the time-out of 3000 ms.
    const Ms sentAt = r.now - 10ms;
    r.Run(2980ms);
    EXPECT_EQ(r.station.Step(), k.step);
    EXPECT_TRUE(r.observer.verdicts.empty());
    r.Run(20ms);
    ASSERT_EQ(r.observer.verdicts.size(), 1u);
    EXPECT_EQ(r.observer.verdicts[0].reason.Text(), k.reason);
    EXPECT_GE(r.now - sentAt, 3000ms);
    EXPECT_EQ(r.store.records.at(0).verdict, Verdict::Fail);
    EXPECT_EQ(r.station.Step(), StationStep::AwaitingRemoval);
  }
}

TEST_F(StationTest, WithoutAnAnswerTheStationKeepsProbing) {
  StationPlan plan = PlanFor(ThProfile());
  plan.timings.probeInterval = 500ms;
  Start(plan);
  rig.Run(5s);
  EXPECT_EQ(rig.station.Step(), StationStep::WaitingForUnit);
  // Five seconds at one probe per 500 ms make ten, so probing that speeds up, stalls or gives up
  // changes the count. Unanswered probes are no failure and leave no record.
  EXPECT_EQ(rig.line.sent.size(), 10u);
  for (const auto& s : rig.line.sent) EXPECT_EQ(s.code, c::kReadVersion);
  EXPECT_TRUE(rig.store.records.empty());
}

TEST_F(StationTest, LosingThePortFailsTheUnitInProgressAndStops) {
  Start(PlanFor(ThProfile()));
  rig.line.Plug(TerminalKind::Th);
  // Without an answer to the read-back the unit stays in that step, so the port is lost while a
  // unit is in progress.
  rig.line.muted = {c::kReadConfig};
  ASSERT_TRUE(rig.RunUntilStep(StationStep::ReadingBack));
  rig.station.OnPortLost();

  EXPECT_FALSE(rig.station.Running());
  EXPECT_EQ(rig.station.Step(), StationStep::Stopped);
  EXPECT_EQ(rig.observer.halts, (std::vector<std::string>{std::string(kStoppedPortLostText)}));
  // A unit caught by a lost port is recorded as failed, whereas one interrupted by Stop gets no
  // record.
  ASSERT_EQ(rig.store.records.size(), 1u);
  EXPECT_EQ(rig.store.records[0].verdict, Verdict::Fail);
  EXPECT_EQ(rig.store.records[0].reason, kPortLostText);
  // From here the count must stand still: neither the outstanding read-back nor a new probe may
  // cause traffic after the halt.
  const auto sent = rig.line.sent.size();
  rig.Run(10s);
  EXPECT_EQ(rig.line.sent.size(), sent);
}

TEST_F(StationTest, APortThatClosesWhileWaitingStopsWithoutARecord) {
  Start(PlanFor(ThProfile()));
  // The station is not told through OnPortLost here; it has to notice the closed line while it
  // runs. With no unit in progress there is nothing to record, only a halt to report.
  rig.line.open = false;
  rig.Run(1s);
  EXPECT_FALSE(rig.station.Running());
  EXPECT_EQ(rig.observer.halts, (std::vector<std::string>{std::string(kStoppedPortLostText)}));
  EXPECT_TRUE(rig.store.records.empty());
}

TEST_F(StationTest, APortThatClosesMidUnitFailsTheUnit) {
  Start(PlanFor(ThProfile()));
  rig.line.Plug(TerminalKind::Th);
  rig.TickOnce();  // the probe is answered and the write goes out
  ASSERT_EQ(rig.station.Step(), StationStep::Writing);
  // The write is already out when the line closes, so the unit counts as in progress and gets a
  // failed record with the port's reason.
  rig.line.open = false;
  rig.Run(100ms);
  ASSERT_EQ(rig.store.records.size(), 1u);
  EXPECT_EQ(rig.store.records[0].reason, kPortLostText);
  EXPECT_FALSE(rig.station.Running());
}

TEST_F(StationTest, ACommandThatDoesNotGoOutFailsTheUnit) {
  Start(PlanFor(ThProfile()));
  rig.line.Plug(TerminalKind::Th);
  rig.TickOnce();
  ASSERT_EQ(rig.station.Step(), StationStep::Writing);
  // The write went out in the tick before, so the next command, the read-back, is the one that
  // cannot be sent.
  rig.line.failWith = SendResult::WriteFailed;
  rig.Run(100ms);
  ASSERT_EQ(rig.observer.verdicts.size(), 1u);
  EXPECT_EQ(rig.observer.verdicts[0].reason.Text(), kSendFailedText);
  // Unlike a lost port, a failed send costs only this unit: the station keeps running and waits
  // for the unit to be removed.
  EXPECT_TRUE(rig.station.Running());
  EXPECT_EQ(rig.station.Step(), StationStep::AwaitingRemoval);
}

// Stop ends every step at once: nothing more goes out, and a unit not yet judged is not
// recorded.
TEST_F(StationTest, StopEndsEveryStepCleanly) {
  // Muting a command holds the station in the step that sends it. The record count is 1 only where
  // the unit had been judged before Stop.
  struct Case {
    StationStep step;
    bool plugged;
    std::set<std::uint8_t> muted;
    std::size_t records;
  };
  const std::vector<Case> cases = {
      {StationStep::WaitingForUnit, false, {}, 0},
      {StationStep::Writing, true, {c::kWriteConfig}, 0},
      {StationStep::ReadingBack, true, {c::kReadConfig}, 0},
      {StationStep::AwaitingRemoval, true, {}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(StepText(k.step)));
    Rig r;
    ASSERT_TRUE(r.station.Start(PlanFor(ThProfile())).ok());
    if (k.plugged) r.line.Plug(TerminalKind::Th);
    r.line.muted = k.muted;
    ASSERT_TRUE(r.RunUntilStep(k.step));
    // Lets some time pass within the step, so that Stop does not fall on the very tick that
    // entered it.
    r.Run(50ms);
    r.station.Stop();
    const auto sent = r.line.sent.size();
    r.Run(10s);
    EXPECT_EQ(r.line.sent.size(), sent);
    EXPECT_EQ(r.store.records.size(), k.records);
    EXPECT_EQ(r.station.Step(), StationStep::Stopped);
    EXPECT_FALSE(r.station.Running());
    // Halts report stops the station decides on itself; one asked for through Stop shows only as
    // the Stopped step.
    EXPECT_TRUE(r.observer.halts.empty());
    EXPECT_EQ(r.observer.steps.back(), StationStep::Stopped);
  }
}

TEST_F(StationTest, APolledUnitStaysUntilItIsUnplugged) {
  StationPlan plan = PlanFor(ThProfile());
  plan.timings.probeInterval = 500ms;
  plan.timings.unplugMisses = 3;
  Start(plan);
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntilVerdicts(1));
  const auto sentAtVerdict = rig.line.sent.size();
  // At one poll per 500 ms this is about sixty answered polls, and none of them may get the same
  // unit configured or recorded again.
  rig.Run(30s);
  EXPECT_EQ(rig.station.Step(), StationStep::AwaitingRemoval);
  EXPECT_EQ(rig.store.records.size(), 1u);
  for (std::size_t i = sentAtVerdict; i < rig.line.sent.size(); ++i) {
    EXPECT_EQ(rig.line.sent[i].code, c::kReadVersion);
  }
  rig.line.Unplug();
  const Ms unpluggedAt = rig.now;
  ASSERT_TRUE(rig.RunUntilStep(StationStep::WaitingForUnit));
  // Three polls in a row without an answer.
  EXPECT_GE(rig.now - unpluggedAt, 1000ms);
  // The first missed poll falls within 500 ms of unplugging and the third comes 1000 ms after the
  // first. That gives 1000 to 1500 ms, and the rest is room for the last poll to count as missed.
  EXPECT_LE(rig.now - unpluggedAt, 2000ms);
}

// A technician who swaps units between two polls: the new unit answers the poll from another
// frame address and is configured at once.
TEST_F(StationTest, AUnitSwappedBetweenPollsIsTakenAtOnce) {
  Start(PlanFor(ThProfile()));
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntilVerdicts(1));
  rig.Run(1s);  // the judged unit answers its polls
  // Plugged in without an Unplug, so no poll is missed and the new frame address is the only sign
  // of a swap.
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntilVerdicts(2));
  // The one WaitingForUnit is from the start of the run: the second unit is taken straight from
  // AwaitingRemoval.
  EXPECT_EQ(
      std::count(rig.observer.steps.begin(), rig.observer.steps.end(), StationStep::WaitingForUnit),
      1);
  ASSERT_EQ(rig.store.records.size(), 2u);
  EXPECT_EQ(rig.store.records[1].verdict, Verdict::Pass);
  EXPECT_EQ(rig.store.records[1].nodeAddress, "00000002");
}

TEST_F(StationTest, TheNodeAddressMovesOnOnlyAfterAPass) {
  // The first unit passes with 1, the second fails with 2, and the third gets 2 again and passes,
  // which leaves 3 as the next address.
  Start(PlanFor(ThProfile()));
  PassThrough(TerminalKind::Th);
  PassThrough(TerminalKind::Th, /*faulty=*/true);
  PassThrough(TerminalKind::Th);
  std::vector<std::string> addresses;
  std::vector<Verdict> verdicts;
  for (const auto& r : rig.store.records) {
    addresses.push_back(r.nodeAddress);
    verdicts.push_back(r.verdict);
  }
  EXPECT_EQ(addresses, (std::vector<std::string>{"00000001", "00000002", "00000002"}));
  EXPECT_EQ(verdicts, (std::vector<Verdict>{Verdict::Pass, Verdict::Fail, Verdict::Pass}));
  EXPECT_EQ(rig.station.NextNodeAddress(), 3);
  EXPECT_EQ(rig.observer.counters.passed, 2);
  EXPECT_EQ(rig.observer.counters.failed, 1);
}

// A source that answers when the test says so, as the server's does some time after asking.
struct FakeAddresses : AddressSource {
  // Clearing the answer makes each request start out unanswered, so an address reserved earlier
  // cannot be taken for the reply to a new request.
  void Request(TerminalKind kind, std::int32_t atLeast) override {
    requests.push_back({kind, atLeast});
    answer.reset();
  }
  // Reading does not use up the answer: it stays until the next Request. An empty value means the
  // source has not replied yet.
  std::optional<std::int32_t> Reserved() const override { return answer; }
  std::vector<std::pair<TerminalKind, std::int32_t>> requests;
  std::optional<std::int32_t> answer;
};

// The reserved address is written where it has come; a failed unit's address goes to the next
// unit; without an answer (the server away) the station counts on from its own.
TEST_F(StationTest, ACountingStationWritesTheAddressesItsSourceReserved) {
  FakeAddresses source;
  rig.station.SetAddressSource(&source);
  StationPlan plan = PlanFor(ThProfile());
  plan.port = "COM7";
  Start(plan);
  // The first request goes out at Start, before a unit is plugged in, so the reservation can be
  // there by the time it is needed.
  ASSERT_EQ(source.requests.size(), 1u);
  EXPECT_EQ(source.requests[0], std::pair(TerminalKind::Th, 1));
  source.answer = 40;
  PassThrough(TerminalKind::Th);
  ASSERT_EQ(source.requests.size(), 2u);
  EXPECT_EQ(source.requests[1].second, 41);  // on from the address just given
  source.answer = 57;                        // another station took 41 to 56 meanwhile
  PassThrough(TerminalKind::Th, /*faulty=*/true);
  PassThrough(TerminalKind::Th);
  PassThrough(TerminalKind::Th);  // no answer this time
  std::vector<std::string> addresses;
  for (const auto& r : rig.store.records) {
    addresses.push_back(r.nodeAddress);
    EXPECT_EQ(r.port, "COM7");
  }
  // The reserved 40 takes the place of the plan's 1 and passes. 57 fails once and is given again
  // to the next unit, which passes, and the last unit gets 58 by the station's own counting.
  EXPECT_EQ(addresses, (std::vector<std::string>{"00000040", "00000057", "00000057", "00000058"}));
  EXPECT_EQ(source.requests.back().second, 59);
}

// A plan that does not count, or whose list gives the addresses, asks the source for none.
TEST_F(StationTest, OnlyACountingRunAsksForAddresses) {
  FakeAddresses source;
  rig.station.SetAddressSource(&source);
  StationPlan fixed = PlanFor(ThProfile());
  fixed.countUp = false;
  Start(fixed);
  rig.station.Stop();
  StationPlan listed = PlanFor(ThProfile());
  auto list = UnitList::Parse("node_address\n00000300\n00000301\n", TerminalKind::Th);
  ASSERT_TRUE(list.ok());
  listed.units = std::move(list).value();
  listed.unitListHash = "list";
  Start(listed);
  // One source serves both runs, so this single check covers the run without counting and the run
  // from a list.
  EXPECT_TRUE(source.requests.empty());
}

TEST_F(StationTest, WithoutCountingEveryUnitGetsTheFirstAddress) {
  StationPlan plan = PlanFor(ThProfile());
  plan.firstNodeAddress = 70;
  // With counting off but no reuse, the station would stop at the second unit, because a passed
  // unit then holds address 70.
  plan.countUp = false;
  // The same address twice is a deliberate choice.
  plan.reuseAddresses = true;
  Start(plan);
  PassThrough(TerminalKind::Th);
  PassThrough(TerminalKind::Th);
  ASSERT_EQ(rig.store.records.size(), 2u);
  EXPECT_EQ(rig.store.records[0].nodeAddress, "00000070");
  EXPECT_EQ(rig.store.records[1].nodeAddress, "00000070");
}

TEST_F(StationTest, UnitListRowsAreUsedInOrderPassOrFail) {
  StationPlan plan = PlanFor(ThProfile());
  plan.units =
      UnitList::Parse("node_address,network_address\n101,5\n102,6\n", TerminalKind::Th).value();
  Start(plan);
  // A failed unit uses up its row, unlike a counted address, so the next unit gets row 2 and not
  // row 1 again.
  PassThrough(TerminalKind::Th, /*faulty=*/true);
  PassThrough(TerminalKind::Th);

  ASSERT_EQ(rig.store.records.size(), 2u);
  // An address from a list is recorded as the list spells it, without the leading zeros a counted
  // address gets.
  EXPECT_EQ(rig.store.records[0].nodeAddress, "101");
  EXPECT_EQ(rig.store.records[0].verdict, Verdict::Fail);
  // The row's 5 replaces the profile's network address 3, and the faulty unit turns it into 6.
  EXPECT_EQ(rig.store.records[0].reason, "网络地址: 写入 5，读回 6");
  // Rows are numbered from 1 in the records.
  EXPECT_EQ(rig.store.records[0].unitListRow, 1);
  EXPECT_EQ(rig.store.records[1].unitListRow, 2);
  EXPECT_EQ(rig.store.records[1].nodeAddress, "102");
  EXPECT_EQ(rig.store.records[1].verdict, Verdict::Pass);
  EXPECT_TRUE(Contains(rig.store.records[1].writtenValues, R"("network_address":"6")"));
  // The list is used up once the last unit has gone.
  EXPECT_FALSE(rig.station.Running());
  EXPECT_EQ(rig.observer.halts, (std::vector<std::string>{std::string(kStoppedListUsedUpText)}));
}

TEST_F(StationTest, AStoreThatFailsStopsTheStationAndSaysSo) {
  Start(PlanFor(ThProfile()));
  // Set after Start, because Start itself refuses a plan when the store cannot be used.
  rig.store.failRecords = true;
  rig.line.Plug(TerminalKind::Th);
  // The verdict still reaches the observer although its record cannot be stored; the station stops
  // afterwards.
  ASSERT_TRUE(rig.RunUntilVerdicts(1));
  EXPECT_FALSE(rig.station.Running());
  ASSERT_EQ(rig.observer.halts.size(), 1u);
  EXPECT_TRUE(Contains(rig.observer.halts[0], std::string(kResultsRecordFailedText)));
  EXPECT_TRUE(Contains(rig.observer.halts[0], "disk I/O error"));
}

TEST_F(StationTest, StartRefusesAPlanNoUnitCouldBeWrittenWith) {
  // Each case takes a plan and store that would work and spoils one thing. The key is the field
  // the error has to name, empty where no single field is to blame.
  struct Case {
    std::string name;
    std::function<void(StationPlan&, MemoryStore&)> spoil;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"no section", [](StationPlan& p, MemoryStore&) { p.profile.lora.reset(); }, ""},
      {"bad value", [](StationPlan& p, MemoryStore&) { (*p.profile.lora)["power"] = "Level9"; },
       "power"},
      {"list column for a missing side",
       [](StationPlan& p, MemoryStore&) {
         // A smoke profile normally has an NB section. Once that is removed, the list's
         // nb.remote_port column has no side to be written to.
         p.profile = DefaultProfile(TerminalKind::Smoke);
         p.profile.nb.reset();
         p.units =
             UnitList::Parse("node_address,nb.remote_port\n1,80\n", TerminalKind::Smoke).value();
       },
       "nb.remote_port"},
      {"store not open", [](StationPlan&, MemoryStore& s) { s.open = false; }, ""},
      {"store unreadable", [](StationPlan&, MemoryStore& s) { s.failQueries = true; }, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rig r;
    StationPlan plan = PlanFor(ThProfile());
    k.spoil(plan, r.store);
    const auto started = r.station.Start(plan);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().key, k.key);
    EXPECT_FALSE(started.error().message.empty());
    EXPECT_FALSE(r.station.Running());
    // A refused start must not leave the station probing, so nothing may go out in the following
    // second.
    r.Run(1s);
    EXPECT_TRUE(r.line.sent.empty());
  }
}

// Stands for a unit of an earlier run: a record with just the kind, address and verdict, the three
// things the tests of held addresses vary.
UnitRecord PassedUnit(const std::string& address, TerminalKind kind = TerminalKind::Th) {
  UnitRecord unit;
  unit.kind = kind;
  unit.nodeAddress = address;
  unit.verdict = Verdict::Pass;
  return unit;
}

// Two runs of the station on the same results, stopped and started again in between, each
// starting where the results say the line got to: no address is given twice, and every record
// keeps the address the unit answered from before it was written.
TEST_F(StationTest, ARestartGoesOnFromTheResultsAndGivesNoAddressTwice) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The first run finds no records and starts at 1. The second finds 1 and 2 passed and starts
    // at 3.
    const auto first = ContinuingNodeAddress(rig.store, TerminalKind::Th);
    ASSERT_TRUE(first.ok());
    StationPlan plan = PlanFor(ThProfile());
    plan.firstNodeAddress = first.value();
    Start(plan);
    PassThrough(TerminalKind::Th);
    PassThrough(TerminalKind::Th, /*faulty=*/true);
    PassThrough(TerminalKind::Th);
    rig.station.Stop();
  }
  std::vector<std::string> given;
  std::vector<std::string> found;
  for (const UnitRecord& r : rig.store.records) {
    given.push_back(r.nodeAddress + (r.verdict == Verdict::Pass ? "" : " fail"));
    found.push_back(r.foundNodeAddress);
  }
  // Each run passes one unit, fails one and passes the next with the failed unit's address: 1, 2,
  // 2 and then 3, 4, 4.
  EXPECT_EQ(given, (std::vector<std::string>{"00000001", "00000002 fail", "00000002", "00000003",
                                             "00000004 fail", "00000004"}));
  // The plugged units answered from 12345 on, one each.
  EXPECT_EQ(found, (std::vector<std::string>{"00012345", "00012346", "00012347", "00012348",
                                             "00012349", "00012350"}));
  EXPECT_EQ(rig.observer.verdicts[1].foundNodeAddress, "00012346");
  EXPECT_EQ(ContinuingNodeAddress(rig.store, TerminalKind::Th).value(), 5);
  // Another kind's addresses are its own.
  EXPECT_EQ(ContinuingNodeAddress(rig.store, TerminalKind::Smoke).value(), 1);
}

TEST_F(StationTest, AnAddressAPassedUnitHasIsRefusedUnlessReuseIsChosen) {
  // Together with the failed unit below, the results hold TH 5 passed, smoke 7 passed and TH 6
  // failed. Only the first stands in the way of a TH run.
  rig.store.records = {PassedUnit("00000005"), PassedUnit("00000007", TerminalKind::Smoke)};
  UnitRecord failed = PassedUnit("00000006");
  failed.verdict = Verdict::Fail;
  rig.store.records.push_back(failed);

  StationPlan plan = PlanFor(ThProfile());
  plan.firstNodeAddress = 5;
  const auto refused = rig.station.Start(plan);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message.Text(), "节点地址 00000005 已分配给一台合格的终端");
  EXPECT_FALSE(rig.station.Running());
  rig.Run(1s);
  EXPECT_TRUE(rig.line.sent.empty());

  // A failed unit's address, and another kind's, are free.
  for (std::int32_t free : {6, 7}) {
    Rig other;
    // Each free address is tried on a separate rig with a copy of the records, so this test's own
    // station stays stopped for the last part.
    other.store.records = rig.store.records;
    plan.firstNodeAddress = free;
    EXPECT_TRUE(other.station.Start(plan).ok()) << free;
  }

  plan.firstNodeAddress = 5;
  plan.reuseAddresses = true;
  Start(plan);
  PassThrough(TerminalKind::Th);
  EXPECT_EQ(rig.store.records.back().nodeAddress, "00000005");
  EXPECT_EQ(rig.store.records.back().verdict, Verdict::Pass);
}

// Counting on from the first address into one a passed unit has (given by another station, or
// with counting off): the station stops before it writes anything to that unit.
TEST_F(StationTest, CountingIntoAHeldAddressStopsBeforeTheWrite) {
  StationPlan plan = PlanFor(ThProfile());
  plan.firstNodeAddress = 70;
  plan.countUp = false;
  Start(plan);
  PassThrough(TerminalKind::Th);
  // Dropping the first unit's traffic leaves only what is sent to the second one for the check of
  // the codes below.
  rig.line.sent.clear();
  rig.line.Plug(TerminalKind::Th);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.station.Running(); }));
  EXPECT_EQ(rig.observer.halts,
            (std::vector<std::string>{"节点地址 00000070 已分配给一台合格的终端，产线模式已停止"}));
  EXPECT_EQ(rig.line.Codes(), (std::vector<std::uint8_t>{c::kReadVersion}));
  // The second unit is not judged, so the first unit's record stays the only one.
  EXPECT_EQ(rig.store.records.size(), 1u);
}

// A unit list's rows are used once across runs: a restart goes on after the last row the
// results have a unit of, pass or fail, and a list used up does not start.
TEST_F(StationTest, AUnitListGoesOnAfterTheLastRecordedRow) {
  StationPlan plan = PlanFor(ThProfile());
  plan.units =
      UnitList::Parse("node_address,network_address\n101,5\n102,6\n103,7\n", TerminalKind::Th)
          .value();
  plan.unitListHash = "list-a";
  Start(plan);
  PassThrough(TerminalKind::Th, /*faulty=*/true);
  rig.station.Stop();

  // The plan is unchanged; the place to go on from comes from the results. Row 1 is recorded there
  // as failed, so this run begins with row 2.
  Start(plan);
  PassThrough(TerminalKind::Th);
  PassThrough(TerminalKind::Th);
  ASSERT_EQ(rig.store.records.size(), 3u);
  EXPECT_EQ(rig.store.records[1].nodeAddress, "102");
  EXPECT_EQ(rig.store.records[2].nodeAddress, "103");
  EXPECT_EQ(rig.store.records[2].unitListRow, 3);
  EXPECT_EQ(rig.store.records[2].unitListHash, "list-a");

  // No Stop is needed before this: the run ended by itself when row 3, the last, was used.
  const auto again = rig.station.Start(plan);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().message.Text(), kListAllUsedText);
  // Another list (or the same file changed) starts from its first row.
  plan.unitListHash = "list-b";
  // The rows hold 102 and 103 again, which passed units already have from the first list, so reuse
  // has to be chosen.
  plan.reuseAddresses = true;
  Start(plan);
  PassThrough(TerminalKind::Th);
  EXPECT_EQ(rig.store.records.back().nodeAddress, "101");
}

}  // namespace
}  // namespace tarnwick::testing
