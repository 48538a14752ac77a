// Units reach the shared server from the stations' files exactly once, in order, whatever the
// server does meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/results/results_test_support.h"
#include "core/station/station_rig.h"
#include "pg_test_support.h"
#include "profile/profile.h"
#include "results/unit_id.h"
#include "results_server/results_sender.h"
#include "results_server/sender_thread.h"
#include "results_server/server_texts.h"

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

std::vector<std::string> Formats(const std::vector<CoreMessage>& log) {
  std::vector<std::string> formats;
  for (const CoreMessage& m : log) formats.emplace_back(m.format.View());
  return formats;
}

class ResultsSenderTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(InitSchema());
    Db().GrantStation();
  }
  void RecordLocally(SqliteResultsStore& local, int n, const std::string& station) {
    for (int i = 0; i < n; ++i) {
      UnitRecord unit = SampleUnit(1000 + i, "");
      unit.id = NewUnitId();
      unit.station = station;
      ASSERT_TRUE(local.Record(unit).ok());
    }
  }
  // Each station's units exactly once, each station's in the order it judged them.
  void ExpectEachOnceInOrder(const std::map<std::string, int>& perStation) {
    AdminConnection admin(Db().Owner());
    int total = 0;
    for (const auto& [station, n] : perStation) {
      total += n;
      EXPECT_EQ(
          admin.Value("SELECT count(DISTINCT id) FROM results WHERE station = '" + station + "'"),
          std::to_string(n));
      // Out of order: some unit arrived after one judged later than it.
      EXPECT_EQ(admin.Value("SELECT count(*) FROM (SELECT station_seq < lag(station_seq) OVER"
                            " (ORDER BY received_at, station_seq) AS back FROM results WHERE"
                            " station = '" +
                            station + "') s WHERE back"),
                "0");
    }
    EXPECT_EQ(Count(), std::to_string(total));
  }
  TempFolder folder_;
};

TEST_F(ResultsSenderTest, BacksOffWhileTheServerIsAwayThenSendsTheBacklogOnce) {
  const std::string path = folder_.File("results.sqlite");
  SqliteResultsStore local;
  ASSERT_TRUE(local.Open(path).ok());
  RecordLocally(local, 5, "s1");
  Db().Cut();
  ResultsSender sender(path, Db().Station(), {.firstBackoff = 1000ms, .longestBackoff = 4000ms});

  // Tried at once, then after 1, 2, 4 and again 4 seconds; never between.
  const std::pair<Ms, std::optional<Ms>> rounds[] = {
      {0ms, 1000ms},    {999ms, 1000ms},   {1000ms, 3000ms},   {2999ms, 3000ms},
      {3000ms, 7000ms}, {7000ms, 11000ms}, {11000ms, 15000ms},
  };
  for (const auto& [now, next] : rounds) {
    EXPECT_EQ(sender.Round(now), next) << now.count();
    EXPECT_EQ(sender.State(), (ServerState{false, 5}));
  }
  EXPECT_EQ(Formats(sender.TakeLog()), std::vector<std::string>{std::string(kServerLostFormat)});
  // A unit judged meanwhile is counted while it waits.
  RecordLocally(local, 1, "s1");
  EXPECT_EQ(sender.Round(12000ms), 15000ms);
  EXPECT_EQ(sender.State().waiting, 6);

  Db().Restore();
  EXPECT_EQ(sender.Round(15000ms), std::nullopt);
  EXPECT_EQ(sender.State(), (ServerState{true, 0}));
  EXPECT_EQ(Formats(sender.TakeLog()),
            (std::vector<std::string>{std::string(kServerConnectedFormat),
                                      std::string(kServerBacklogEmptyText)}));
  EXPECT_EQ(local.UnsentCount().value(), 0);
  ExpectEachOnceInOrder({{"s1", 6}});
  // Back-off starts afresh after the server came back.
  Db().Cut();
  RecordLocally(local, 1, "s1");
  EXPECT_EQ(sender.Round(20000ms), 21000ms);
}

TEST_F(ResultsSenderTest, UnitsFromBeforeIdsGetOneKeptInTheFile) {
  const std::string path = folder_.File("results.sqlite");
  SqliteResultsStore local;
  ASSERT_TRUE(local.Open(path).ok());
  ASSERT_TRUE(local.Record(SampleUnit(1000, "7")).ok());  // no id, as from an older program
  ResultsSender sender(path, Db().Station());
  EXPECT_EQ(sender.Round(0ms), std::nullopt);
  const auto units = local.Query(0, 2000).value();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].id.size(), 36u);
  EXPECT_EQ(Count("id = '" + units[0].id + "'"), "1");
}

// A unit the server refuses for what it holds is kept in the file, named in the log, and does
// not hold back the units after it.
TEST_F(ResultsSenderTest, AUnitTheServerRefusesDoesNotHoldUpTheOthers) {
  const std::string path = folder_.File("results.sqlite");
  SqliteResultsStore local;
  ASSERT_TRUE(local.Open(path).ok());
  UnitRecord bad = SampleUnit(1000, "1");
  bad.id = "not-a-uuid";  // as a damaged file might hold
  ASSERT_TRUE(local.Record(bad).ok());
  RecordLocally(local, 3, "s1");
  ResultsSender sender(path, Db().Station());
  EXPECT_EQ(sender.Round(0ms), std::nullopt);
  EXPECT_EQ(sender.State(), (ServerState{true, 0}));
  const std::vector<CoreMessage> log = sender.TakeLog();
  ASSERT_EQ(Formats(log), (std::vector<std::string>{std::string(kServerConnectedFormat),
                                                    std::string(kServerUnitRefusedFormat),
                                                    std::string(kServerBacklogEmptyText)}));
  EXPECT_NE(log[1].Text().find("not-a-uuid"), std::string::npos) << log[1].Text();
  EXPECT_EQ(Count(), "3");
  EXPECT_EQ(local.Query(0, 5000).value().size(), 4u);
  // Not sent again.
  RecordLocally(local, 1, "s1");
  EXPECT_EQ(sender.Round(1000ms), std::nullopt);
  EXPECT_EQ(Count(), "4");
}

// Two stations' sender threads hand out addresses from the server, never the same one; while
// the server is away none comes and the station counts by itself.
TEST_F(ResultsSenderTest, StationsGetTheirAddressesFromTheServerThroughTheirSenders) {
  std::vector<std::unique_ptr<SenderThread>> threads;
  std::vector<std::unique_ptr<AddressSource>> sources;
  for (const char* name : {"a", "b"}) {
    const std::string path = folder_.File(std::string(name) + ".sqlite");
    SqliteResultsStore local;
    ASSERT_TRUE(local.Open(path).ok());
    threads.push_back(std::make_unique<SenderThread>(
        std::make_unique<ResultsSender>(path, Db().Station()), nullptr));
    sources.push_back(threads.back()->AddressesFor(name));
  }
  const auto reserved = [&](AddressSource& source) {
    for (int i = 0; i < 3000 && !source.Reserved(); ++i)
      std::this_thread::sleep_for(10ms);  // the server's answer, with a generous limit
    return source.Reserved();
  };
  std::set<std::int32_t> given;
  for (int round = 0; round < 5; ++round) {
    for (auto& source : sources) {
      source->Request(TerminalKind::Th, 1);
      const std::optional<std::int32_t> address = reserved(*source);
      ASSERT_TRUE(address);
      EXPECT_TRUE(given.insert(*address).second) << *address;
    }
  }
  EXPECT_EQ(given.size(), 10u);
  EXPECT_EQ(AdminConnection(Db().Owner()).Value("SELECT count(*) FROM address_reservations"), "10");

  Db().Cut();
  sources[0]->Request(TerminalKind::Th, 1);
  EXPECT_FALSE(sources[0]->Reserved());
  sources.clear();
  threads.clear();
}

// Four stations, each the real Station against the simulator's units on its own thread with
// its own file and sender, 250 units each; the server is cut off for a while in the middle.
TEST_F(ResultsSenderTest, FourStationsOneServerCutOffMidRunEveryUnitOnceInOrder) {
  constexpr int kStations = 4;
  constexpr int kUnits = 250;
  std::atomic<int> judged{0};
  int outages = 0;
  std::mutex mutex;
  std::condition_variable progressed;
  std::vector<std::unique_ptr<SenderThread>> senders;
  std::vector<std::thread> stations;
  for (int s = 0; s < kStations; ++s) {
    const std::string path = folder_.File("station" + std::to_string(s) + ".sqlite");
    SqliteResultsStore prepared;
    ASSERT_TRUE(prepared.Open(path).ok());
    senders.push_back(std::make_unique<SenderThread>(
        std::make_unique<ResultsSender>(
            path, Db().Station(),
            ResultsSender::Options{.firstBackoff = 20ms, .longestBackoff = 200ms}),
        [&](const ServerState&, std::vector<CoreMessage> log) {
          {
            const std::lock_guard lock(mutex);
            for (const CoreMessage& line : log) outages += line.format == kServerLostFormat;
          }
          progressed.notify_all();
        }));
  }
  for (int s = 0; s < kStations; ++s) {
    stations.emplace_back([&, s] {
      tarnwick::testing::FakeLine line;
      SqliteResultsStore store;
      ASSERT_TRUE(store.Open(folder_.File("station" + std::to_string(s) + ".sqlite")).ok());
      tarnwick::testing::Recorder observer;
      Station station(line, store, observer, [] { return tarnwick::testing::kWallMs; });
      StationPlan plan;
      plan.profile = DefaultProfile(TerminalKind::Th);
      plan.firstNodeAddress = 1 + 1000 * s;
      plan.stationName = "station-" + std::to_string(s);
      ASSERT_TRUE(station.Start(plan).ok());
      Ms now{1000};
      const auto tick = [&] {
        station.Tick(now);
        line.Deliver(station);
        now += 10ms;
      };
      for (int unit = 0; unit < kUnits; ++unit) {
        line.Plug(TerminalKind::Th);
        while (observer.verdicts.size() <= static_cast<std::size_t>(unit) && now < 10'000'000ms)
          tick();
        senders[s]->Wake();
        {
          const std::lock_guard lock(mutex);
          ++judged;
        }
        progressed.notify_all();
        line.Unplug();
        while (station.Step() == StationStep::AwaitingRemoval && now < 10'000'000ms) tick();
      }
    });
  }
  const auto waitFor = [&](const std::function<bool()>& done) {
    std::unique_lock lock(mutex);
    return progressed.wait_for(lock, 120s, [&] { return done(); });
  };
  ASSERT_TRUE(waitFor([&] { return judged >= kStations * kUnits / 4; }));
  Db().Cut();
  ASSERT_TRUE(waitFor([&] { return judged >= kStations * kUnits * 3 / 4; }));
  Db().Restore();
  for (std::thread& t : stations) t.join();
  ASSERT_TRUE(waitFor([&] {
    for (const auto& sender : senders) {
      if (sender->State() != ServerState{true, 0}) return false;
    }
    return true;
  })) << "the backlog did not drain";
  senders.clear();
  // The cut was felt: each sender that tried meanwhile said the server was away.
  EXPECT_GE(outages, 1);
  std::map<std::string, int> expected;
  for (int s = 0; s < kStations; ++s) expected["station-" + std::to_string(s)] = kUnits;
  ExpectEachOnceInOrder(expected);
  EXPECT_EQ(Count("verdict = 'pass' AND NOT address_conflict"), std::to_string(kStations * kUnits));
}

// A station killed while it records and sends: the next start sends what its file has.
TEST_F(ResultsSenderTest, AStationKilledMidRunLosesNothing) {
  const std::string path = folder_.File("results.sqlite");
  {
    SqliteResultsStore prepared;
    ASSERT_TRUE(prepared.Open(path).ok());
  }
  const std::string connection = Db().Station();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteResultsStore local;
    if (!local.Open(path).ok()) ::_exit(2);
    SenderThread sender(std::make_unique<ResultsSender>(path, connection), {});
    for (std::int64_t i = 0;; ++i) {
      UnitRecord unit = SampleUnit(1000 + i, "");
      unit.id = NewUnitId();
      if (!local.Record(unit).ok()) ::_exit(3);
      sender.Wake();
    }
  }
  // Killed once it has recorded a few hundred units, some sent, some maybe not.
  RawDatabase raw(path);
  bool enough = false;
  for (const auto end = std::chrono::steady_clock::now() + 60s;
       !enough && std::chrono::steady_clock::now() < end;) {
    enough = std::stoll("0" + raw.Text("SELECT count(*) FROM units")) >= 300;
    if (!enough) std::this_thread::yield();
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(enough);
  const std::string recorded = raw.Text("SELECT count(*) FROM units");

  ResultsSender restarted(path, connection);
  for (int round = 0; round < 1000 && restarted.Round(0ms); ++round) {
  }
  EXPECT_EQ(restarted.State(), (ServerState{true, 0}));
  ExpectEachOnceInOrder({{"line1-station3", std::stoi(recorded)}});
}

}  // namespace
}  // namespace tarnwick::test
