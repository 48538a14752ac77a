// Figures for the several-ports station ("多口产线") the way the window runs it, offscreen: its
// window and a port line per port (session, station, tile), the results in a real SQLite file,
// and one tarnwick-sim per port playing a line of temperature/humidity units that answer after
// 300 ms. For 1, 4 and 16 ports it prints the units judged an hour across all ports (from the
// start to the last verdict), the ratio to one port, the tool's CPU time (this process only;
// the simulators run apart) and the lateness of a 10 ms timer beside the window while the
// ports run (min/median/p99/max, measured as bench_gui_lateness does).
//   bench_ports_station [units per line, default 5] [answer delay ms, default 300]
// Needs the tarnwick-sim target (found next to the build's tools folder).
#include <time.h>

#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "port_line.h"
#include "port_station.h"
#include "profile/profile.h"
#include "profile/profile_json.h"
#include "widgets/multi_port_window.h"

namespace {

using namespace tarnwick;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kFirstCom = 101;
constexpr auto kSpacing = std::chrono::milliseconds(10);

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto i = static_cast<std::size_t>(p * double(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

// Each firing's delay past one period after the firing before.
class LatenessProbe {
 public:
  LatenessProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const SteadyClock::time_point now = SteadyClock::now();
      const double late = std::chrono::duration<double, std::milli>(now - last_ - kSpacing).count();
      samples_.push_back(std::max(0.0, late));
      last_ = now;
    });
  }
  void Start() {
    samples_.clear();
    last_ = SteadyClock::now();
    timer_.start(int(kSpacing.count()));
  }
  std::vector<double> Stop() {
    timer_.stop();
    std::sort(samples_.begin(), samples_.end());
    return samples_;
  }

 private:
  QTimer timer_;
  SteadyClock::time_point last_{};
  std::vector<double> samples_;
};

// One simulator per port, their comN links in one ports folder.
class Simulators {
 public:
  Simulators(const QString& program, int ports, int units, int answerAfterMs) {
    qputenv("TARNWICK_PORTS_DIR", folder_.path().toLocal8Bit());
    for (int i = 0; i < ports; ++i) {
      auto process = std::make_unique<QProcess>();
      process->setStandardErrorFile(QProcess::nullDevice());
      process->setStandardOutputFile(QProcess::nullDevice());
      process->start(program,
                     {"--com", QString::number(kFirstCom + i), "--kind", "th", "--units",
                      QString::number(units), "--answer-after", QString::number(answerAfterMs)});
      processes_.push_back(std::move(process));
    }
  }
  ~Simulators() {
    for (auto& p : processes_) {
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill();
    }
  }
  Simulators(const Simulators&) = delete;
  Simulators& operator=(const Simulators&) = delete;

  bool Ready() {
    for (std::size_t i = 0; i < processes_.size(); ++i) {
      if (!processes_[i]->waitForStarted(5000)) return false;
      const QString link = QString("%1/com%2").arg(folder_.path()).arg(kFirstCom + int(i));
      if (!QTest::qWaitFor([&] { return QFileInfo(link).isSymLink(); }, 20000)) return false;
    }
    return true;
  }

 private:
  QTemporaryDir folder_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

struct Figures {
  int judged = 0;
  double seconds = 0;
  double unitsPerHour = 0;
  double cpuPercent = 0;  // of one core, over the run
  double startMs = 0;     // "开始" until every port is open and its tile laid out
  std::vector<double> lateness;
};

bool RunCase(const QString& sim, int ports, int units, int answerAfterMs, Figures& f) {
  QTemporaryDir data;
  const QString profilePath = data.filePath("th.json");
  Profile profile = DefaultProfile(TerminalKind::Th);
  profile.lora->insert_or_assign("network_address", std::string("3"));
  if (!SaveProfile(profilePath.toStdString(), profile).ok()) return false;

  Simulators sims(sim, ports, units, answerAfterMs);
  if (!sims.Ready()) return false;

  MultiPortWindow window;
  PortStation station(window);
  const std::string results = data.filePath("results.sqlite").toStdString();
  station.SetResultsPath([results] { return results; });
  station.ShowFor(TerminalKind::Th);
  window.show();
  window.ProfilePathEdit()->setText(profilePath);
  window.PortsEdit()->setText(QString("COM%1-COM%2").arg(kFirstCom).arg(kFirstCom + ports - 1));

  LatenessProbe probe;
  const double cpu0 = CpuSeconds();
  const SteadyClock::time_point start = SteadyClock::now();
  window.RequestStart();
  if (!station.Running()) {
    std::fprintf(stderr, "  could not start: %s\n", qPrintable(window.NoticeLabel()->text()));
    return false;
  }
  // Opening the ports and laying out the tiles is one step of its own, timed apart; the probe
  // measures the loop while the ports run.
  f.startMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  probe.Start();
  const int want = ports * units;
  SteadyClock::time_point last = start;
  int seen = 0;
  const auto judged = [&] {
    const PortTotals t = station.Totals();
    return t.passed + t.failed;
  };
  // Generous: a unit's cycle is a few seconds on each line, whatever the number of lines.
  const bool done = QTest::qWaitFor(
      [&] {
        const int now = judged();
        if (now != seen) {
          seen = now;
          last = SteadyClock::now();
        }
        return now >= want;
      },
      units * 60000);
  f.lateness = probe.Stop();
  f.cpuPercent = 100 * (CpuSeconds() - cpu0) /
                 std::chrono::duration<double>(SteadyClock::now() - start).count();
  station.Stop();
  f.judged = judged();
  f.seconds = std::chrono::duration<double>(last - start).count();
  f.unitsPerHour = f.seconds > 0 ? f.judged * 3600.0 / f.seconds : 0;
  if (!done) std::fprintf(stderr, "  only %d of %d units judged\n", f.judged, want);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int units = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int answerAfterMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 300;
  std::error_code ec;
  const fs::path self = fs::canonical("/proc/self/exe", ec);
  const fs::path simProgram = self.parent_path() / ".." / ".." / "tarnwick-sim";
  if (ec || !fs::exists(simProgram)) {
    std::fprintf(stderr, "bench_ports_station: %s not found; build the tarnwick-sim target first\n",
                 simProgram.c_str());
    return 1;
  }
  int appArgc = 1;
  QApplication app(appArgc, argv);
  QStandardPaths::setTestModeEnabled(true);  // leave the user's settings alone

  std::printf("%d units a line, answering after %d ms, the window offscreen\n", units,
              answerAfterMs);
  double onePort = 0;
  int failures = 0;
  for (int ports : {1, 4, 16}) {
    Figures f;
    const bool ok =
        RunCase(QString::fromStdString(simProgram.string()), ports, units, answerAfterMs, f);
    if (!ok) ++failures;
    if (ports == 1) onePort = f.unitsPerHour;
    const std::vector<double>& l = f.lateness;
    std::printf(
        "%2d ports: %3d units in %6.1f s = %6.0f units/hour (%.2fx one port), tool CPU %5.1f%% "
        "of one core; start %.0f ms; then lateness of a 10 ms timer (%zu firings): min %.2f, "
        "median %.2f, p99 %.2f, max %.2f ms\n",
        ports, f.judged, f.seconds, f.unitsPerHour, onePort > 0 ? f.unitsPerHour / onePort : 0.0,
        f.cpuPercent, f.startMs, l.size(), Percentile(l, 0), Percentile(l, 0.5),
        Percentile(l, 0.99), Percentile(l, 1));
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
