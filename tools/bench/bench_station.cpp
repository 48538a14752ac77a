// Figures for the production station the way the window drives it, without the window: the
// device link and the station ticked every 10 ms on one thread, the results in a real SQLite
// file, and tarnwick-sim playing a line of temperature/humidity units on a pseudo-terminal.
// Per unit it times the tool from the unit's first answer (the last byte of its version reply
// arriving) to its verdict (recorded and shown), and splits that into the simulator's share
// (from each command written to the last byte of its answer arriving: the simulator's 10 ms
// tick, its answer delay, the pty) and the tool's own (the wait for the framing step, which the
// doorbell runs as soon as a frame may be whole, as in the window; decoding,
// comparing, the synced write of the record; the wait and the write also shown on their own).
// The whole cycle is the time from one unit's first answer to the next one's: the swap gap
// twice, the removal polls and the probes included.
//   bench_station [units at 0 ms, default 10] [units at 300 ms, default 6] [runs, default 3]
// Needs the tarnwick-sim target (found next to the build's tools folder).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/device_link.h"
#include "link/framing.h"
#include "link/receive_doorbell.h"
#include "profile/profile.h"
#include "results/sqlite_results_store.h"
#include "station/station.h"

namespace {

using namespace tarnwick;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kTick = 10ms;  // the window's framing and station tick

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch())
      .count();
}

double Ms(std::int64_t ns) {
  return double(ns) / 1e6;
}

// tarnwick-sim as a child: its device path is the first line it prints; killed at the end.
class Simulator {
 public:
  Simulator(const fs::path& program, const std::vector<std::string>& args, const fs::path& dir) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      const int err = ::open((dir / "sim.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
      ::close(out[0]);
      ::setenv("TARNWICK_PORTS_DIR", (dir / "ports").c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    stdout_ = out[0];
  }
  ~Simulator() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  std::string DevicePath() {
    std::string line;
    char c = 0;
    while (stdout_ >= 0 && line.size() < 256) {
      pollfd p{stdout_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0 || ::read(stdout_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
};

// The device link, with the moment each command went out.
class TimedSink final : public CommandSink {
 public:
  explicit TimedSink(DeviceLink& link) : link_(link) {}
  [[nodiscard]] bool IsOpen() const override { return link_.IsOpen(); }
  using CommandSink::Send;
  [[nodiscard]] SendResult Send(std::uint8_t type, std::uint8_t code,
                                std::optional<std::span<const std::uint8_t>> payload) override {
    const SendResult sent = link_.Send(type, code, payload);
    sentNs = NowNs();
    return sent;
  }
  [[nodiscard]] SerialStatus Write(std::span<const std::uint8_t> bytes) override {
    return link_.Write(bytes);
  }
  std::int64_t sentNs = 0;

 private:
  DeviceLink& link_;
};

// The results file, with the time each synced write takes.
class TimedStore final : public ResultsStore {
 public:
  ResultsStatus Open(const std::string& location) override { return store_.Open(location); }
  Result<std::int64_t, ResultsFailure> Record(const UnitRecord& unit) override {
    const std::int64_t start = NowNs();
    auto stored = store_.Record(unit);
    lastRecordNs = NowNs() - start;
    return stored;
  }
  Result<std::vector<UnitRecord>, ResultsFailure> Query(std::int64_t fromMs,
                                                        std::int64_t toMs) override {
    return store_.Query(fromMs, toMs);
  }
  Result<std::optional<std::int64_t>, ResultsFailure> HighestPassedAddress(
      TerminalKind kind) override {
    return store_.HighestPassedAddress(kind);
  }
  Result<bool, ResultsFailure> AddressPassed(TerminalKind kind, std::int64_t address) override {
    return store_.AddressPassed(kind, address);
  }
  Result<std::int64_t, ResultsFailure> LastListRow(const std::string& listHash) override {
    return store_.LastListRow(listHash);
  }
  void Close() override { store_.Close(); }
  [[nodiscard]] bool IsOpen() const override { return store_.IsOpen(); }
  std::int64_t lastRecordNs = 0;

 private:
  SqliteResultsStore store_;
};

struct UnitTimes {
  std::int64_t firstAnswerNs = 0;
  std::int64_t verdictNs = 0;
  std::int64_t simNs = 0;  // commands written to their answers' last byte
  std::int64_t recordNs = 0;
  std::int64_t tickWaitNs = 0;  // answers' last byte to their dispatch
  int exchanges = 0;
  bool pass = false;
};

struct Watcher final : StationObserver {
  std::atomic<std::int64_t>* lastArrivalNs = nullptr;
  TimedStore* store = nullptr;
  std::vector<UnitTimes> units;
  bool inUnit = false;
  std::string halted;

  void OnStep(StationStep step) override {
    if (step != StationStep::Writing) return;
    units.push_back({});
    units.back().firstAnswerNs = lastArrivalNs->load();
    units.back().tickWaitNs = NowNs() - units.back().firstAnswerNs;
    inUnit = true;
  }
  void OnVerdict(const UnitVerdict& verdict) override {
    if (units.empty()) units.push_back({});
    units.back().verdictNs = NowNs();
    units.back().recordNs = store->lastRecordNs;
    units.back().pass = verdict.verdict == Verdict::Pass;
    if (!verdict.reason.empty())
      std::fprintf(stderr, "  unit failed: %s\n", verdict.reason.Text().c_str());
    inUnit = false;
  }
  void OnCounters(const StationCounters&) override {}
  void OnHalted(const tarnwick::CoreMessage& reason) override { halted = reason.Text(); }
};

struct Case {
  const char* title;
  int answerAfterMs;
  double swapGapS;
  StationTimings timings;
};

struct RunFigures {
  bool ok = false;
  double toolMs = 0;      // first answer to verdict, mean per unit
  double simMs = 0;       // of which the simulator's
  double recordMs = 0;    // of which the synced write of the record
  double tickWaitMs = 0;  // of which waiting for the framing tick
  double exchanges = 0;
  double worstToolMs = 0;
  double cycleMs = 0;  // first answer to the next unit's first answer, mean
};

RunFigures RunOnce(const fs::path& simProgram, const Case& c, int unitCount) {
  RunFigures figures;
  char tmpl[] = "/tmp/tarnwick-bench-station-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) return figures;
  const fs::path dir = tmpl;
  {
    char gap[32];
    std::snprintf(gap, sizeof gap, "%.2f", c.swapGapS);
    Simulator sim(simProgram,
                  {"--kind", "th", "--units", std::to_string(unitCount), "--swap-gap", gap,
                   "--answer-after", std::to_string(c.answerAfterMs), "--trace"},
                  dir);
    const std::string device = sim.DevicePath();
    TimedStore store;
    std::atomic<std::int64_t> lastArrivalNs{0};
    // As in the window: a read that may end a frame rings the doorbell, and the ring runs the
    // framing at once rather than at the next tick.
    ReceiveDoorbell doorbell;
    DeviceLink link([&lastArrivalNs, &doorbell](bool mayEnd) {
      lastArrivalNs.store(NowNs());
      doorbell.OnByte(mayEnd);
    });
    const auto start = SteadyClock::now();
    const auto clock = [start] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
    };
    link.SetClock(clock);
    if (device.rfind("/dev/", 0) != 0 || !store.Open((dir / "results.sqlite").string()).ok() ||
        link.OpenPath(device, 9600, Parity::None) != SerialStatus::Ok) {
      std::fprintf(stderr, "  could not start: simulator said \"%s\"\n", device.c_str());
      fs::remove_all(dir);
      return figures;
    }

    TimedSink sink(link);
    Watcher watcher;
    watcher.lastArrivalNs = &lastArrivalNs;
    watcher.store = &store;
    Station station(sink, store, watcher);
    StationPlan plan;
    plan.profile = DefaultProfile(TerminalKind::Th);
    // Another value than the factory one, so the write changes what the unit holds.
    plan.profile.lora->insert_or_assign("network_address", std::string("3"));
    plan.timings = c.timings;
    plan.stationName = "bench";
    plan.profileName = "bench_th";
    if (!station.Start(plan).ok()) {
      std::fprintf(stderr, "  the station refused the plan\n");
      fs::remove_all(dir);
      return figures;
    }

    FrameReceivers receivers;
    receivers.onFrame = [&](std::span<const std::uint8_t> frame, FrameHeader header) {
      if (watcher.inUnit && sink.sentNs != 0) {
        const std::int64_t arrived = lastArrivalNs.load();
        watcher.units.back().simNs += arrived - sink.sentNs;
        watcher.units.back().tickWaitNs += NowNs() - arrived;
        watcher.units.back().exchanges += 1;
        sink.sentNs = 0;
      }
      station.OnFrame(frame, header);
    };
    auto verdicts = [&] {
      return std::count_if(watcher.units.begin(), watcher.units.end(),
                           [](const UnitTimes& u) { return u.verdictNs != 0; });
    };
    const auto deadline = start + std::chrono::seconds(30 + 20 * unitCount);
    auto next = SteadyClock::now();
    while (station.Running() && verdicts() < unitCount && SteadyClock::now() < deadline) {
      link.Tick(receivers);
      station.Tick(clock());
      next += kTick;
      for (auto now = SteadyClock::now(); now < next; now = SteadyClock::now()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
        pollfd bell{doorbell.Fd(), POLLIN, 0};
        if (::poll(&bell, 1, static_cast<int>(wait.count())) <= 0) break;
        doorbell.Drain();
        link.Tick(receivers);
      }
      if (const auto now = SteadyClock::now(); next < now) next = now;
    }
    station.Stop();
    link.Close();

    const auto& u = watcher.units;
    const bool allPassed =
        std::all_of(u.begin(), u.end(), [](const UnitTimes& t) { return t.pass; });
    if (verdicts() < unitCount || !allPassed) {
      std::fprintf(stderr, "  %ld of %d units judged%s%s%s; simulator log kept in %s\n",
                   static_cast<long>(verdicts()), unitCount, allPassed ? "" : ", some failed",
                   watcher.halted.empty() ? "" : ", halted: ", watcher.halted.c_str(), dir.c_str());
      return figures;
    }
    for (const UnitTimes& t : u) {
      const double tool = Ms(t.verdictNs - t.firstAnswerNs);
      figures.toolMs += tool / unitCount;
      figures.simMs += Ms(t.simNs) / unitCount;
      figures.recordMs += Ms(t.recordNs) / unitCount;
      figures.tickWaitMs += Ms(t.tickWaitNs) / unitCount;
      figures.exchanges += double(t.exchanges) / unitCount;
      figures.worstToolMs = std::max(figures.worstToolMs, tool);
    }
    if (unitCount > 1) {
      figures.cycleMs = Ms(u.back().firstAnswerNs - u.front().firstAnswerNs) / (unitCount - 1);
    }
    figures.ok = true;
  }
  fs::remove_all(dir);
  return figures;
}

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

void PrintRow(const char* what, const std::vector<double>& values, const char* unit,
              int decimals = 1) {
  const Spread s = SpreadOf(values);
  std::printf("  %-44s %9.*f %9.*f %9.*f  %s\n", what, decimals, s.min, decimals, s.median,
              decimals, s.max, unit);
}

void RunCase(const fs::path& simProgram, const Case& c, int unitCount, int runs) {
  std::printf("\n%s\n  simulator: --kind th --units %d --answer-after %d --swap-gap %.2f\n",
              c.title, unitCount, c.answerAfterMs, c.swapGapS);
  std::printf(
      "  station: probe/poll interval %lld ms, unplugged after %d missed polls, reply "
      "time-out %lld ms; ticks every %lld ms\n",
      static_cast<long long>(c.timings.probeInterval.count()), c.timings.unplugMisses,
      static_cast<long long>(c.timings.replyTimeout.count()),
      static_cast<long long>(kTick.count()));
  std::vector<RunFigures> done;
  for (int r = 0; r < runs; ++r) {
    const RunFigures f = RunOnce(simProgram, c, unitCount);
    if (f.ok) done.push_back(f);
  }
  if (done.empty()) {
    std::printf("  no run finished\n");
    return;
  }
  auto column = [&](auto member) {
    std::vector<double> v;
    for (const RunFigures& f : done) v.push_back(member(f));
    return v;
  };
  std::printf("  %d of %d runs finished; each figure a run's mean per unit   %9s %9s %9s\n",
              int(done.size()), runs, "min", "median", "max");
  PrintRow("first answer -> verdict", column([](const RunFigures& f) { return f.toolMs; }), "ms");
  PrintRow("  of which the simulator (command -> answer)",
           column([](const RunFigures& f) { return f.simMs; }), "ms");
  PrintRow("  of which the tool", column([](const RunFigures& f) { return f.toolMs - f.simMs; }),
           "ms");
  PrintRow("    of which waiting for the framing tick",
           column([](const RunFigures& f) { return f.tickWaitMs; }), "ms");
  PrintRow("    of which the synced record", column([](const RunFigures& f) { return f.recordMs; }),
           "ms");
  PrintRow("  exchanges per unit", column([](const RunFigures& f) { return f.exchanges; }), "");
  PrintRow("  slowest unit", column([](const RunFigures& f) { return f.worstToolMs; }), "ms");
  PrintRow("units per hour, first answer -> verdict",
           column([](const RunFigures& f) { return 3.6e6 / f.toolMs; }), "", 0);
  if (unitCount > 1) {
    PrintRow("whole cycle (first answer -> next first answer)",
             column([](const RunFigures& f) { return f.cycleMs / 1000.0; }), "s", 2);
    PrintRow("units per hour, whole cycle",
             column([](const RunFigures& f) { return 3.6e6 / f.cycleMs; }), "", 0);
  }
}

int ArgOr(int argc, char** argv, int i, int fallback) {
  if (argc <= i) return fallback;
  const int v = std::atoi(argv[i]);
  return v > 0 ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int fastUnits = ArgOr(argc, argv, 1, 10);
  const int realUnits = ArgOr(argc, argv, 2, 6);
  const int runs = ArgOr(argc, argv, 3, 3);
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  const fs::path simProgram = self.parent_path() / ".." / ".." / "tarnwick-sim";
  if (ec || !fs::exists(simProgram)) {
    std::fprintf(stderr, "bench_station: %s not found; build the tarnwick-sim target first\n",
                 simProgram.c_str());
    return 1;
  }

  // Answers on the simulator's next tick: polls every 150 ms still see each answer well before
  // the next poll, and a removal is noticed well within the swap gap. The gap is a second, not
  // less: the simulator unplugs a unit that has been idle for the gap, so on a loaded machine a
  // shorter one has it leave while the tool's write is still on its way (a failed unit).
  StationTimings fast;
  fast.probeInterval = 150ms;
  fast.unplugMisses = 3;
  RunCase(simProgram, Case{"Tool time, simulator answering at once", 0, 1.0, fast}, fastUnits,
          runs);
  // The terminal's own 300 ms: the station's defaults and the simulator's default swap gap.
  RunCase(simProgram, Case{"Default answer delay", 300, 2.0, StationTimings{}}, realUnits, runs);
  return 0;
}
