// Two stations on two lines recording into one store and sharing one numbering, as the
// several-ports station runs them: no address and no list row is given twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "profile/unit_list.h"
#include "station/station.h"
#include "station/unit_numbering.h"
#include "station_rig.h"

namespace tarnwick::testing {
namespace {

struct Port {
  FakeLine line;
  Recorder observer;
  Station station;
  explicit Port(MemoryStore& store) : station(line, store, observer, [] { return kWallMs; }) {}
};

class SharedNumberingTest : public ::testing::Test {
 protected:
  SharedNumberingTest() : a(store), b(store) {}

  static StationPlan Plan() {
    StationPlan plan;
    plan.profile = DefaultProfile(TerminalKind::Th);
    (*plan.profile.lora)["network_address"] = "3";
    plan.firstNodeAddress = 1;
    return plan;
  }
  void Start(const StationPlan& plan, UnitNumbering& numbering) {
    for (Port* port : {&a, &b}) {
      port->station.ShareNumbering(&numbering);
      ASSERT_TRUE(port->station.Start(plan).ok());
    }
  }
  // Both lines on one clock, each unit's replies a tick after its command.
  bool RunUntil(const std::function<bool()>& done) {
    for (const Ms end = now + 60s; now < end; now += 10ms) {
      if (done()) return true;
      for (Port* port : {&a, &b}) {
        port->station.Tick(now);
        port->line.Deliver(port->station);
      }
    }
    return done();
  }
  // Plugs a unit into each given line (faulty as asked) and runs until each has its verdict.
  void Judge(std::vector<std::pair<Port*, bool>> units) {
    for (auto& [port, faulty] : units) {
      port->line.Plug(TerminalKind::Th);
      port->line.faulty = faulty;
    }
    std::vector<std::size_t> want;
    for (auto& [port, faulty] : units) want.push_back(port->observer.verdicts.size() + 1);
    ASSERT_TRUE(RunUntil([&] {
      for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i].first->observer.verdicts.size() < want[i]) return false;
      }
      return true;
    }));
    for (auto& [port, faulty] : units) port->line.Unplug();
    ASSERT_TRUE(RunUntil([&] {
      return a.station.Step() != StationStep::AwaitingRemoval &&
             b.station.Step() != StationStep::AwaitingRemoval;
    }));
  }
  std::vector<std::string> Recorded(Verdict verdict) const {
    std::vector<std::string> out;
    for (const UnitRecord& r : store.records) {
      if (r.verdict == verdict) out.push_back(r.nodeAddress);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  MemoryStore store;
  Port a;
  Port b;
  Ms now{1000};
};

TEST_F(SharedNumberingTest, UnitsOnBothLinesAtOnceGetAddressesOfTheirOwn) {
  UnitNumbering numbering(1, true);
  Start(Plan(), numbering);
  Judge({{&a, false}, {&b, false}});
  Judge({{&a, false}, {&b, true}});
  // The failed unit's address goes to the next unit, on whichever line it comes.
  Judge({{&a, false}});
  Judge({{&b, false}});

  EXPECT_EQ(Recorded(Verdict::Pass),
            (std::vector<std::string>{"00000001", "00000002", "00000003", "00000004", "00000005"}));
  ASSERT_EQ(Recorded(Verdict::Fail).size(), 1u);
  EXPECT_TRUE(a.station.Running());
  EXPECT_TRUE(b.station.Running());
  EXPECT_TRUE(a.observer.halts.empty());
  EXPECT_TRUE(b.observer.halts.empty());
}

TEST_F(SharedNumberingTest, AListIsSharedInOrderAndEachRowUsedOnce) {
  StationPlan plan = Plan();
  plan.units =
      UnitList::Parse("node_address,network_address\n101,5\n102,6\n103,7\n", TerminalKind::Th)
          .value();
  UnitNumbering numbering(plan.firstNodeAddress, plan.countUp, 0, plan.units->Count());
  Start(plan, numbering);
  Judge({{&a, true}, {&b, false}});
  Judge({{&b, false}});

  std::set<std::int64_t> rows;
  std::set<std::string> addresses;
  for (const UnitRecord& r : store.records) {
    rows.insert(r.unitListRow);
    addresses.insert(r.nodeAddress);
  }
  EXPECT_EQ(rows, (std::set<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(addresses, (std::set<std::string>{"101", "102", "103"}));
  // The list is used up: each line stops once its unit has gone.
  EXPECT_FALSE(a.station.Running());
  EXPECT_FALSE(b.station.Running());
}

TEST_F(SharedNumberingTest, ALineStoppedMidUnitGivesItsAddressBack) {
  UnitNumbering numbering(1, true);
  Start(Plan(), numbering);
  a.line.Plug(TerminalKind::Th);
  a.line.muted.insert(frame_code::kWriteConfig);  // the unit never answers the write
  ASSERT_TRUE(RunUntil([&] { return a.station.Step() == StationStep::Writing; }));
  a.station.Stop();
  EXPECT_EQ(numbering.NextNodeAddress(), 1);
  Judge({{&b, false}});
  EXPECT_EQ(Recorded(Verdict::Pass), (std::vector<std::string>{"00000001"}));
}

// A source that answers with what the test sets, as the results server's does.
struct SetAddresses : AddressSource {
  void Request(TerminalKind, std::int32_t atLeast) override {
    asked.push_back(atLeast);
    answer.reset();
  }
  std::optional<std::int32_t> Reserved() const override { return answer; }
  std::vector<std::int32_t> asked;
  std::optional<std::int32_t> answer;
};

// With a shared results server each line writes the address the server reserved for it; a line
// without an answer yet takes the numbering's next, which never meets a reserved one.
TEST_F(SharedNumberingTest, LinesWithServerReservationsGiveEachAddressOnce) {
  SetAddresses fromA;
  SetAddresses fromB;
  a.station.SetAddressSource(&fromA);
  b.station.SetAddressSource(&fromB);
  UnitNumbering numbering(1, true);
  Start(Plan(), numbering);
  fromA.answer = 40;
  fromB.answer = 41;
  Judge({{&a, false}, {&b, false}});
  EXPECT_EQ(Recorded(Verdict::Pass), (std::vector<std::string>{"00000040", "00000041"}));
  // Both ask again above everything the numbering has handed out.
  ASSERT_FALSE(fromA.asked.empty());
  ASSERT_FALSE(fromB.asked.empty());
  EXPECT_GT(fromA.asked.back(), 41);
  EXPECT_GT(fromB.asked.back(), 41);
  fromA.answer = 60;  // b's answer has not come
  Judge({{&a, false}, {&b, false}});
  const std::vector<std::string> passed = Recorded(Verdict::Pass);
  EXPECT_EQ(std::set<std::string>(passed.begin(), passed.end()).size(), passed.size());
  EXPECT_EQ(passed.size(), 4u);
  EXPECT_TRUE(std::find(passed.begin(), passed.end(), "00000060") != passed.end());
}

}  // namespace
}  // namespace tarnwick::testing
