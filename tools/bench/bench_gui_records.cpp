// Figures for the record list, offscreen: 100 000 report frames decoded (DecodeFrame) and put
// at the top of the temperature/humidity page's record list, against a plain QTableWidget that
// does insertRow(0) for each. Each run of a side is a child process of its own, so its peak
// memory (getrusage) is its own; every side runs three times and prints min/median/max.
//   bench_gui_records [frames, default 100000] [frames at the program's pace, default a tenth]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <variant>
#include <vector>

#include "decode/decoder.h"
#include "link/device_link.h"
#include "link/frame.h"
#include "pages/humidity_page.h"

namespace {

using namespace tarnwick;

using tarnwick::Effect;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A normal report of terminal i, with values that change from frame to frame.
std::vector<std::uint8_t> Report(int i) {
  const auto temperature = static_cast<std::uint16_t>(200 + i % 150);
  const auto humidity = static_cast<std::uint16_t>(400 + i % 500);
  std::vector<std::uint8_t> f = {0x5E,
                                 0x00,
                                 static_cast<std::uint8_t>(i >> 16),
                                 static_cast<std::uint8_t>(i >> 8),
                                 static_cast<std::uint8_t>(i),
                                 0xB0,
                                 0x01,
                                 6,
                                 0x00,
                                 0x24,
                                 static_cast<std::uint8_t>(temperature >> 8),
                                 static_cast<std::uint8_t>(temperature),
                                 static_cast<std::uint8_t>(humidity >> 8),
                                 static_cast<std::uint8_t>(humidity)};
  f.push_back(tarnwick::Sum8(f));
  f.push_back(0x16);
  return f;
}

// The cells of the row the decoder makes of frame i.
std::vector<std::string> DecodeRow(int i, const tarnwick::DecodeContext& context) {
  const std::vector<std::uint8_t> frame = Report(i);
  for (Effect& e : tarnwick::DecodeFrame(frame, {frame[5], frame[6]}, context)) {
    if (auto* row = std::get_if<tarnwick::effect::InsertRow>(&e)) return std::move(row->cells);
  }
  return {};
}

// Processor time of the whole process, its helper threads included: on a machine shared with
// other work it varies far less than the wall clock.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
  double ms = 0;
  double cpuMs = 0;
  double baseMb = 0;  // before the first frame
  double peakMb = 0;
  // Microseconds a frame over the thousand frames after the first thousand, and over the last
  // thousand: what one more report costs with a short list and with a long one.
  double earlyUs = 0;
  double lateUs = 0;

  double GrowthMb() const { return peakMb - baseMb; }
};

constexpr int kCatchUp = 100;  // frames between two turns of the event loop, alike on both sides
// At the program's own pace, one report per 10 ms tick: the table widget paints after every
// tick that brought a row, the record list after its 50 ms flush, every fifth tick.
constexpr int kTickPace = 1;
constexpr int kFlushPace = 5;
constexpr int kWindow = 1000;  // frames a per-insert figure averages over

// `catchUp` runs before each turn of the event loop.
template <class Insert, class CatchUp>
Figures Run(int frames, int every, QWidget& shown, Insert insert, CatchUp catchUp) {
  tarnwick::DecodeContext context;
  context.visiblePage = tarnwick::Page::Humidity;
  context.now = tarnwick::LocalTime{2024, 3, 7, 9, 5, 2, 41};
  shown.resize(600, 700);
  shown.show();
  QCoreApplication::processEvents();
  Figures f;
  f.baseMb = PeakMegabytes();
  const double cpuStart = CpuMs();
  QElapsedTimer clock;
  clock.start();
  const int lateStart = std::max(frames - kWindow, 2 * kWindow);
  double earlyStartMs = 0;
  double lateStartMs = 0;
  for (int i = 0; i < frames; ++i) {
    if (i == kWindow) earlyStartMs = double(clock.nsecsElapsed()) / 1e6;
    if (i == 2 * kWindow) f.earlyUs = (double(clock.nsecsElapsed()) / 1e6 - earlyStartMs);
    if (i == lateStart) lateStartMs = double(clock.nsecsElapsed()) / 1e6;
    insert(DecodeRow(i, context));
    // The view catches up every `every` frames.
    if (i % every == every - 1) {
      catchUp();
      QCoreApplication::processEvents();
    }
  }
  catchUp();
  QCoreApplication::processEvents();
  f.ms = double(clock.nsecsElapsed()) / 1e6;
  f.cpuMs = CpuMs() - cpuStart;
  f.lateUs = frames > lateStart ? (f.ms - lateStartMs) * 1000.0 / (frames - lateStart) : 0;
  f.earlyUs = f.earlyUs * 1000.0 / kWindow;
  f.peakMb = PeakMegabytes();
  return f;
}

// Reports go in as the view puts them in (InsertRecord queues them). In the program the list's
// 50 ms timer flushes the queue and the repaint follows; here the flush stands in for that timer
// before each turn of the event loop, so the list inserts and paints once per kCatchUp frames,
// as often as the table widget beside it paints. Waiting for the real timer would only measure
// sleeping.
Figures RecordListSide(int frames, int every) {
  DeviceLink noTerminal;  // closed: the page never sends here
  HumidityPage page(noTerminal);
  tarnwick::RecordListModel& model = page.Records()->Model();
  return Run(
      frames, every, page,
      [&page](const std::vector<std::string>& cells) { page.InsertRecord(cells); },
      [&model] { model.Flush(); });
}

// The same model with no view attached: what the rows themselves cost.
Figures ModelOnlySide(int frames, int every) {
  DeviceLink noTerminal;  // closed: the page never sends here
  HumidityPage page(noTerminal);
  tarnwick::RecordListModel& model = page.Records()->Model();
  page.Records()->setModel(nullptr);
  QWidget nothing;
  return Run(
      frames, every, nothing,
      [&model](const std::vector<std::string>& cells) { model.Queue(cells); },
      [&model] { model.Flush(); });
}

Figures TableWidgetSide(int frames, int every) {
  QTableWidget table(0, 6);
  return Run(
      frames, every, table,
      [&table](const std::vector<std::string>& cells) {
        table.insertRow(0);
        for (std::size_t c = 0; c < cells.size() && c < 6; ++c) {
          table.setItem(0, static_cast<int>(c),
                        new QTableWidgetItem(QString::fromStdString(cells[c])));
        }
      },
      [] {});
}

// Runs one side in a child process; the figures come back through a pipe.
bool InChild(int frames, int every, Figures (*side)(int, int), Figures& out) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(fds[0]);
    int argc = 1;
    char name[] = "bench_gui_records";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const Figures f = side(frames, every);
    const bool ok = ::write(fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  const bool read = ::read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Min, median and max of three runs.
struct Spread {
  std::array<double, 3> v{};
  double Min() const { return *std::min_element(v.begin(), v.end()); }
  double Max() const { return *std::max_element(v.begin(), v.end()); }
  double Median() const {
    std::array<double, 3> s = v;
    std::sort(s.begin(), s.end());
    return s[1];
  }
};

struct Side {
  const char* name;
  Figures (*run)(int, int);
  Spread ms, cpuMs, growthMb, earlyUs, lateUs;
};

bool Measure(int frames, int every, Side& side) {
  for (std::size_t k = 0; k < 3; ++k) {
    Figures f;
    if (!InChild(frames, every, side.run, f)) return false;
    side.ms.v[k] = f.ms;
    side.cpuMs.v[k] = f.cpuMs;
    side.growthMb.v[k] = f.GrowthMb();
    side.earlyUs.v[k] = f.earlyUs;
    side.lateUs.v[k] = f.lateUs;
  }
  auto line = [](const char* what, const char* unit, const Spread& s) {
    std::printf("  %-30s %9.2f / %9.2f / %9.2f %s\n", what, s.Min(), s.Median(), s.Max(), unit);
  };
  std::printf("%s (min / median / max of 3)\n", side.name);
  line("time", "ms", side.ms);
  line("processor time", "ms", side.cpuMs);
  line("memory growth (peak RSS)", "MB", side.growthMb);
  // Both per-insert windows lie past the first 2 000 frames.
  if (frames > 2 * kWindow) {
    line("per insert, list at 1 000", "us", side.earlyUs);
    line("per insert, list at the end", "us", side.lateUs);
    std::printf("  per insert at the end / at 1 000: %.2fx (median)\n",
                side.lateUs.Median() / side.earlyUs.Median());
  } else {
    std::printf("  per insert: not measured, %d frames are too few (it needs more than %d)\n",
                frames, 2 * kWindow);
  }
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int frames = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int pacedFrames = argc > 2 ? std::atoi(argv[2]) : frames / 10;
  std::printf(
      "%d report frames, decoded and inserted at the top, offscreen; both sides paint "
      "once per %d frames\n",
      frames, kCatchUp);
  std::fflush(stdout);

  Side list{"record list (page, view painted)", RecordListSide};
  Side model{"record list model, no view", ModelOnlySide};
  Side table{"QTableWidget insertRow(0), painted", TableWidgetSide};
  if (!Measure(frames, kCatchUp, list) || !Measure(frames, kCatchUp, model) ||
      !Measure(frames, kCatchUp, table)) {
    return 1;
  }
  std::printf(
      "QTableWidget / record list (medians): time %.1fx, processor time %.1fx, memory growth "
      "%.1fx\n",
      table.ms.Median() / list.ms.Median(), table.cpuMs.Median() / list.cpuMs.Median(),
      table.growthMb.Median() / list.growthMb.Median());

  if (pacedFrames <= 0) return 0;
  std::printf(
      "\n%d report frames at the program's pace (one a 10 ms tick): the table paints "
      "after every tick, the record list after every 50 ms flush\n",
      pacedFrames);
  std::fflush(stdout);
  Side pacedList{"record list, flushed every 5 ticks", RecordListSide};
  Side pacedTable{"QTableWidget, painted every tick", TableWidgetSide};
  if (!Measure(pacedFrames, kFlushPace, pacedList) ||
      !Measure(pacedFrames, kTickPace, pacedTable)) {
    return 1;
  }
  std::printf(
      "QTableWidget / record list at the program's pace (medians): time %.1fx, processor time "
      "%.1fx\n",
      pacedTable.ms.Median() / pacedList.ms.Median(),
      pacedTable.cpuMs.Median() / pacedList.cpuMs.Median());
  return 0;
}
