// The station against the real simulator playing a production line, on a pseudo-terminal,
// through the device link, with its records in a real results file. Waits for conditions with
// a generous limit; the loop's short sleep only paces the ticks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "link/device_link.h"
#include "link/framing.h"
#include "profile/profile.h"
#include "results/sqlite_results_store.h"
#include "sim_process.h"
#include "station/next_address.h"
#include "station/station.h"
#include "station_rig.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

class StationSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(std::string(TARNWICK_BINARY_DIR) + "/tarnwick-sim"))
        << "build the tarnwick-sim target first";
    char tmpl[] = "/tmp/tarnwick-station-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// The line is run in two goes, the station stopped and started again in between on the same
// results file, each go starting where the results say the line got to.
TEST_F(StationSimTest, ALineOfFiveUnitsWithOneFaultyIsRecordedOverARestart) {
  // A unit leaves the line the swap gap after its last answer; a gap far above any stall of a
  // loaded machine keeps a unit from leaving between the station's write and its read-back.
  SimProcess sim({"--kind", "th", "--units", "5", "--fail-unit", "3", "--swap-gap", "2",
                  "--answer-after", "0", "--trace"},
                 dir_ / "ports", dir_ / "sim.txt");
  const std::string device = sim.FirstLine();
  ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;

  SqliteResultsStore store;
  ASSERT_TRUE(store.Open((dir_ / "results.sqlite").string()).ok());

  const auto start = std::chrono::steady_clock::now();
  const auto clock = [start] {
    return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - start);
  };
  DeviceLink link;
  link.SetClock(clock);
  ASSERT_EQ(link.OpenPath(device, 9600, Parity::None), SerialStatus::Ok);

  int passed = 0;
  int failed = 0;
  // Three units in the first go, two in the second; each go ends when its last unit has gone
  // and the station waits on the line for the next.
  for (const std::size_t units : {3u, 2u}) {
    SCOPED_TRACE(units);
    Recorder observer;
    Station station(link, store, observer);
    StationPlan plan;
    plan.profile = DefaultProfile(TerminalKind::Th);
    (*plan.profile.lora)["network_address"] = "3";
    const auto first = ContinuingNodeAddress(store, TerminalKind::Th);
    ASSERT_TRUE(first.ok());
    plan.firstNodeAddress = first.value();
    plan.countUp = true;
    // Quick polls, so that a unit is seen to go well within the simulator's swap gap.
    plan.timings.probeInterval = 150ms;
    plan.timings.unplugMisses = 3;
    plan.stationName = "line-test";
    plan.profileName = "th_line";
    plan.profileHash = "0123abcd";
    ASSERT_TRUE(station.Start(plan).ok());

    FrameReceivers receivers;
    receivers.onFrame = [&](std::span<const std::uint8_t> frame, FrameHeader header) {
      station.OnFrame(frame, header);
    };
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline && station.Running() &&
           !(observer.verdicts.size() >= units && station.Step() == StationStep::WaitingForUnit)) {
      link.Tick(receivers);
      station.Tick(clock());
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(station.Running()) << (observer.halts.empty() ? "" : observer.halts.back());
    EXPECT_EQ(station.Step(), StationStep::WaitingForUnit) << ReadTextFile(dir_ / "sim.txt");
    station.Stop();
    passed += observer.counters.passed;
    failed += observer.counters.failed;
  }
  link.Close();
  const std::string trace = ReadTextFile(dir_ / "sim.txt");

  const auto records = store.Query(0, std::numeric_limits<std::int64_t>::max());
  ASSERT_TRUE(records.ok());
  std::vector<std::string> addresses;
  std::vector<std::string> found;
  std::vector<Verdict> verdicts;
  for (const UnitRecord& r : records.value()) {
    addresses.push_back(r.nodeAddress);
    found.push_back(r.foundNodeAddress);
    verdicts.push_back(r.verdict);
    EXPECT_EQ(r.station, "line-test");
    EXPECT_EQ(r.profileHash, "0123abcd");
    EXPECT_EQ(r.kind, TerminalKind::Th);
    EXPECT_FALSE(r.firmwareVersion.empty());
  }
  // The faulty unit's address goes to the next unit, across the restart.
  EXPECT_EQ(addresses,
            (std::vector<std::string>{"00000001", "00000002", "00000003", "00000003", "00000004"}))
      << trace;
  EXPECT_EQ(verdicts, (std::vector<Verdict>{Verdict::Pass, Verdict::Pass, Verdict::Fail,
                                            Verdict::Pass, Verdict::Pass}));
  // Each unit's own address on the line, as it answered before being written.
  EXPECT_EQ(found,
            (std::vector<std::string>{"00012345", "00012346", "00012347", "00012348", "00012349"}))
      << trace;
  ASSERT_EQ(records.value().size(), 5u);
  EXPECT_EQ(records.value()[2].reason, "网络地址: 写入 3，读回 4");
  EXPECT_EQ(passed, 4);
  EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace tarnwick::testing
