// Figures for the shared results server: how many units a second reach it from 1, 4 and 16
// stations recording at once, and how long a unit's verdict waits for it. Each station is a
// thread recording units into its own SQLite file (committed and synced, as the station does)
// and waking its own sender thread, which sends them on; the clock runs until every sender has
// sent everything. The verdict's wait for the server is the time the station spends handing the
// unit to the sender (the wake), apart from the local commit, which is timed on its own.
//   bench_results_server CONNECTION [units per station, default 500]
// CONNECTION is the owner's libpq connection string of a scratch database (its results table is
// created if need be; each run adds rows of its own); the password comes from ~/.pgpass.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "results/sqlite_results_store.h"
#include "results/unit_id.h"
#include "results_server/pg_results_store.h"
#include "results_server/sender_thread.h"

namespace {

using namespace tarnwick;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

UnitRecord Unit(const std::string& station, int i) {
  UnitRecord unit;
  unit.id = NewUnitId();
  unit.timeMs = 1'765'840'756'000 + i;
  unit.utcOffsetMinutes = 480;
  unit.station = station;
  unit.kind = TerminalKind::Th;
  unit.nodeAddress = std::to_string(i + 1);
  unit.firmwareVersion = "TH-SIM V1.3.0";
  unit.profileName = "bench";
  unit.profileHash = "abc123";
  unit.writtenValues = R"({"lora": {"frequency": "470.3", "network_address": "3"}})";
  unit.readValues = unit.writtenValues;
  unit.verdict = Verdict::Fail;  // no address constraint in the way
  unit.reason = "bench";
  return unit;
}

struct Figures {
  double unitsPerSecond = 0;
  double wakeMedianUs = 0, wakeMaxUs = 0;
  double commitMedianUs = 0;
};

Figures Run(const std::string& connection, const std::filesystem::path& folder, int stations,
            int units) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::unique_ptr<SenderThread>> senders;
  std::vector<std::string> paths;
  for (int s = 0; s < stations; ++s) {
    paths.push_back((folder / ("station" + std::to_string(s) + ".sqlite")).string());
    SqliteResultsStore prepared;
    if (!prepared.Open(paths.back()).ok()) std::exit(1);
    senders.push_back(
        std::make_unique<SenderThread>(std::make_unique<ResultsSender>(paths.back(), connection),
                                       [&](const ServerState&, std::vector<CoreMessage>) {
                                         { const std::lock_guard lock(mutex); }
                                         changed.notify_all();
                                       }));
  }
  std::vector<double> wakes, commits;
  std::mutex timesMutex;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int s = 0; s < stations; ++s) {
    threads.emplace_back([&, s] {
      SqliteResultsStore local;
      if (!local.Open(paths[s]).ok()) std::exit(1);
      std::vector<double> myWakes, myCommits;
      for (int i = 0; i < units; ++i) {
        const UnitRecord unit = Unit("bench-" + std::to_string(s), i);
        const auto before = Clock::now();
        if (!local.Record(unit).ok()) std::exit(1);
        const auto committed = Clock::now();
        senders[s]->Wake();
        myWakes.push_back(Micros(Clock::now() - committed));
        myCommits.push_back(Micros(committed - before));
      }
      const std::lock_guard lock(timesMutex);
      wakes.insert(wakes.end(), myWakes.begin(), myWakes.end());
      commits.insert(commits.end(), myCommits.begin(), myCommits.end());
    });
  }
  for (std::thread& t : threads) t.join();
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] {
      return std::all_of(senders.begin(), senders.end(), [](const auto& sender) {
        return sender->State() == ServerState{true, 0};
      });
    });
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  senders.clear();
  std::sort(wakes.begin(), wakes.end());
  std::sort(commits.begin(), commits.end());
  Figures f;
  f.unitsPerSecond = stations * units / seconds;
  f.wakeMedianUs = wakes[wakes.size() / 2];
  f.wakeMaxUs = wakes.back();
  f.commitMedianUs = commits[commits.size() / 2];
  return f;
}

// How long a station waits for a node address from the server, `stations` of them asking one
// after another at once (the station never waits for it: it asks after a pass and takes the
// answer when the next unit comes, seconds later).
std::pair<double, double> Reservations(const std::string& connection, int stations, int each) {
  std::vector<double> times;
  std::mutex mutex;
  std::vector<std::thread> threads;
  for (int s = 0; s < stations; ++s) {
    threads.emplace_back([&, s] {
      PgResultsStore store;
      if (!store.Open(connection).ok()) std::exit(1);
      std::vector<double> mine;
      for (int i = 0; i < each; ++i) {
        const auto before = Clock::now();
        if (!store.ReserveAddress(TerminalKind::Smoke, "bench-" + std::to_string(s), 1).ok())
          std::exit(1);
        mine.push_back(Micros(Clock::now() - before) / 1000.0);
      }
      const std::lock_guard lock(mutex);
      times.insert(times.end(), mine.begin(), mine.end());
    });
  }
  for (std::thread& t : threads) t.join();
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_results_server CONNECTION [units per station]\n");
    return 2;
  }
  const std::string connection = argv[1];
  const int units = argc > 2 ? std::atoi(argv[2]) : 500;
  if (const ResultsStatus init = InitServerSchema(connection); !init.ok()) {
    std::fprintf(stderr, "%s: %s\n", init.error().message.Text().c_str(),
                 init.error().reason.c_str());
    return 1;
  }
  const auto folder = std::filesystem::temp_directory_path() / "bench_results_server";
  std::printf(
      "stations  units  units/s into server  verdict wait for server (median / max us)"
      "  local commit (median us)  address reservation (median / max ms)\n");
  for (const int stations : {1, 4, 16}) {
    const Figures f = Run(connection, folder, stations, units);
    const auto [reserveMedian, reserveMax] = Reservations(connection, stations, 100);
    std::printf("%8d  %5d  %19.0f  %20.1f / %.1f  %24.0f  %23.2f / %.2f\n", stations,
                stations * units, f.unitsPerSecond, f.wakeMedianUs, f.wakeMaxUs, f.commitMedianUs,
                reserveMedian, reserveMax);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
