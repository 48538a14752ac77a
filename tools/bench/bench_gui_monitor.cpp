// Figures for the traffic monitor under a busy line, offscreen: the whole window with the
// monitor open and the journal writing (to a temporary folder), and a writer thread putting one
// report frame on a pseudo-terminal every 10 ms: 100 messages a second. Prints the process's
// CPU time per second of wall time and the lateness of a 10 ms timer beside the window's own
// (each firing's delay past 10 ms after the one before, as bench_gui_lateness measures it),
// first on the quiet line for comparison, then under the messages; and what reached the
// monitor (kept lines, bounded) and the journal file.
//   bench_gui_monitor [--seconds N] [--closed] [--no-journal]
//     --seconds N    of messages (default 60)
//     --closed       the monitor stays closed: what the rest of the window costs
//     --no-journal   nothing is written to the journal
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "journal_links.h"
#include "journal_writer.h"
#include "link/frame.h"
#include "main_window.h"
#include "session.h"
#include "traffic_dock.h"
#include "widgets/traffic_model.h"
#include "widgets/traffic_monitor.h"

namespace {

using namespace tarnwick;
using SteadyClock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kSpacing = std::chrono::milliseconds(10);
constexpr int kCom = 252;

Bytes Report(int i) {
  const auto a = static_cast<std::uint32_t>(i + 1);
  const auto temperature = static_cast<std::uint16_t>(200 + i % 150);
  Bytes f = {0x5E,
             static_cast<std::uint8_t>(a >> 24),
             static_cast<std::uint8_t>(a >> 16),
             static_cast<std::uint8_t>(a >> 8),
             static_cast<std::uint8_t>(a),
             0xB0,
             0x01,
             6,
             0x00,
             0x24,
             static_cast<std::uint8_t>(temperature >> 8),
             static_cast<std::uint8_t>(temperature),
             0x02,
             0x58};
  f.push_back(Sum8(f));
  f.push_back(0x16);
  return f;
}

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

class LatenessProbe {
 public:
  LatenessProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const SteadyClock::time_point now = SteadyClock::now();
      samples_.push_back(
          std::max(0.0, std::chrono::duration<double, std::milli>(now - last_ - kSpacing).count()));
      last_ = now;
    });
  }
  void Start() {
    samples_.clear();
    last_ = SteadyClock::now();
    timer_.start(int(kSpacing.count()));
  }
  void Stop(const char* what, double cpuPerSecond) {
    timer_.stop();
    std::sort(samples_.begin(), samples_.end());
    std::printf(
        "%-10s CPU %5.1f%% of one core; lateness of a 10 ms timer (%zu firings): median %.2f, "
        "p99 %.2f, max %.2f ms\n",
        what, cpuPerSecond * 100, samples_.size(), Percentile(samples_, 0.5),
        Percentile(samples_, 0.99), Percentile(samples_, 1.0));
  }

 private:
  QTimer timer_;
  SteadyClock::time_point last_{};
  std::vector<double> samples_;
};

int CountLines(const QString& folder) {
  int lines = 0;
  for (const QFileInfo& file : QDir(folder).entryInfoList({"tarnwick-*.log"}, QDir::Files)) {
    QFile f(file.filePath());
    if (!f.open(QIODevice::ReadOnly)) continue;
    lines += int(f.readAll().count('\n'));
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int seconds = 60;
  bool closed = false;
  bool withJournal = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) seconds = std::max(1, std::atoi(argv[++i]));
    if (arg == "--closed") closed = true;
    if (arg == "--no-journal") withJournal = false;
  }
  int appArgc = 1;
  QApplication app(appArgc, argv);
  QStandardPaths::setTestModeEnabled(true);  // leave the user's settings alone

  QTemporaryDir ports;
  QTemporaryDir journalFolder;
  int master = -1;
  int slave = -1;
  char name[256] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 1;
  qputenv("TARNWICK_PORTS_DIR", ports.path().toLocal8Bit());
  const std::string link = ports.path().toStdString() + "/com" + std::to_string(kCom);
  if (::symlink(name, link.c_str()) != 0) return 1;

  Session session;
  MainWindow frame(session);
  JournalWriter journal(JournalSettings{journalFolder.path().toStdString()});
  if (withJournal) LinkJournal(journal, frame);
  frame.show();
  if (!closed) frame.Traffic()->Reveal();
  if (!QTest::qWaitFor([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); },
                       5000)) {
    return 1;
  }
  if (session.Open(kCom, 115200, Parity::None) != SerialStatus::Ok) return 1;

  // What the tool writes back (nothing here, but the line must not fill up).
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::uint8_t buf[512];
    while (!stop.load()) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) (void)::read(master, buf, sizeof buf);
    }
  });

  std::printf("%d s of messages, one every %d ms, the whole window offscreen, monitor %s, %s\n",
              seconds, int(kSpacing.count()), closed ? "closed" : "open",
              withJournal ? "journal on" : "no journal");
  LatenessProbe probe;
  const int quietSeconds = std::min(seconds, 10);
  double cpu = CpuSeconds();
  probe.Start();
  QTest::qWait(quietSeconds * 1000);
  probe.Stop("quiet", (CpuSeconds() - cpu) / quietSeconds);

  const int frames = seconds * 1000 / int(kSpacing.count());
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    const SteadyClock::time_point start = SteadyClock::now();
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_until(start + i * kSpacing);
      const Bytes bytes = Report(i);
      if (::write(master, bytes.data(), bytes.size()) != ssize_t(bytes.size())) break;
    }
    writing.store(false);
  });
  const SteadyClock::time_point start = SteadyClock::now();
  cpu = CpuSeconds();
  probe.Start();
  {
    // A plain event loop, as the program runs one; a spinning processEvents() loop here would
    // be most of the CPU measured.
    QEventLoop loop;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
      if (!writing.load()) loop.quit();
    });
    done.start(100);
    loop.exec();
  }
  const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
  probe.Stop("messages", (CpuSeconds() - cpu) / wall);
  writer.join();
  QTest::qWait(1000);
  journal.Flush();
  stop.store(true);
  reader.join();
  session.Close();

  const TrafficModel& model = *frame.Traffic()->Monitor()->Model();
  std::printf("monitor: %d lines kept (bound %d) of %d messages; journal: %d lines\n", model.Kept(),
              model.Capacity(), frames, CountLines(journalFolder.path()));
  ::close(master);
  ::close(slave);
  return 0;
}
