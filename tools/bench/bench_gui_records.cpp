// Figures for the record list, offscreen: 100 000 report frames decoded (DecodeFrame) and put
// at the top of the temperature/humidity page's record list, against a plain QTableWidget that
// does insertRow(0) for each. Each side runs in a child process of its own, so its peak memory
// (getrusage) is its own.
//   bench_gui_records [frames, default 100000]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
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

struct Figures {
  double ms = 0;
  double baseMb = 0;  // before the first frame
  double peakMb = 0;
};

template <class Insert>
Figures Run(int frames, QWidget& shown, Insert insert) {
  tarnwick::DecodeContext context;
  context.visiblePage = tarnwick::Page::Humidity;
  context.now = tarnwick::LocalTime{2024, 3, 7, 9, 5, 2, 41};
  shown.resize(600, 700);
  shown.show();
  QCoreApplication::processEvents();
  Figures f;
  f.baseMb = PeakMegabytes();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < frames; ++i) {
    insert(DecodeRow(i, context));
    // The program decodes at most one frame per 10 ms tick, with the event loop in between;
    // here the view catches up every 100 frames.
    if (i % 100 == 99) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  f.ms = double(clock.nsecsElapsed()) / 1e6;
  f.peakMb = PeakMegabytes();
  return f;
}

Figures RecordListSide(int frames) {
  DeviceLink noTerminal;  // closed: the page never sends here
  HumidityPage page(noTerminal);
  return Run(frames, page,
             [&page](const std::vector<std::string>& cells) { page.InsertRecord(cells); });
}

// The same model with no view attached: what the rows themselves cost.
Figures ModelOnlySide(int frames) {
  DeviceLink noTerminal;  // closed: the page never sends here
  HumidityPage page(noTerminal);
  tarnwick::RecordListModel& model = page.Records()->Model();
  page.Records()->setModel(nullptr);
  QWidget nothing;
  return Run(frames, nothing,
             [&model](const std::vector<std::string>& cells) { model.InsertTop(cells); });
}

Figures TableWidgetSide(int frames) {
  QTableWidget table(0, 6);
  return Run(frames, table, [&table](const std::vector<std::string>& cells) {
    table.insertRow(0);
    for (std::size_t c = 0; c < cells.size() && c < 6; ++c) {
      table.setItem(0, static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(cells[c])));
    }
  });
}

// Runs one side in a child process; the figures come back through a pipe.
bool InChild(int frames, Figures (*side)(int), Figures& out) {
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
    const Figures f = side(frames);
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

void Print(const char* name, int frames, const Figures& f) {
  std::printf("%-34s %9.0f ms  %7.2f us/frame  peak RSS %7.1f MB (+%.1f MB over %.1f MB)\n", name,
              f.ms, f.ms * 1000.0 / frames, f.peakMb, f.peakMb - f.baseMb, f.baseMb);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int frames = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::printf("%d report frames, decoded and inserted at the top, offscreen\n", frames);
  std::fflush(stdout);

  Figures list;
  Figures model;
  Figures table;
  if (!InChild(frames, RecordListSide, list)) return 1;
  Print("record list (deque model + view)", frames, list);
  std::fflush(stdout);
  if (!InChild(frames, ModelOnlySide, model)) return 1;
  Print("record list model, no view", frames, model);
  std::fflush(stdout);
  if (!InChild(frames, TableWidgetSide, table)) return 1;
  Print("QTableWidget insertRow(0)", frames, table);
  std::printf("QTableWidget / record list: time %.1fx, memory growth %.1fx\n", table.ms / list.ms,
              (table.peakMb - table.baseMb) / (list.peakMb - list.baseMb));
  return 0;
}
