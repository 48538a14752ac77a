// Figures for the application shell, offscreen: start-up to the first shown window, idle CPU
// of the running tool with its 10 ms tick, and appending 100 000 log lines.
//   bench_gui_shell [idle seconds, default 30]
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "decode/effects.h"
#include "log_page.h"
#include "main_view.h"
#include "main_window.h"
#include "session.h"
#include "tick_pacer.h"

namespace {

using namespace tarnwick;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `seconds` and returns the CPU used, in percent of one core.
double IdleCpuPercent(int seconds) {
  const double cpu0 = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  return 100.0 * (CpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;

  QElapsedTimer clock;
  clock.start();
  int appArgc = 1;
  Application app(appArgc, argv);
  app.Start();
  MainWindow& frame = *app.Window();
  while (!frame.windowHandle() || !frame.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  std::printf("start-up to first shown window: %.1f ms\n", double(clock.nsecsElapsed()) / 1e6);

  std::printf(
      "idle CPU over %d s, tick paced (sleeps while nothing is pending): %.2f %% of one core\n",
      idleSeconds, IdleCpuPercent(idleSeconds));
  // For comparison: the same tick driven unconditionally every 10 ms.
  frame.View()->Pacer().Stop();
  QTimer always;
  always.setTimerType(Qt::PreciseTimer);
  QObject::connect(&always, &QTimer::timeout, frame.View(), &MainView::Tick);
  always.start(Session::kTickMs);
  std::printf("idle CPU over %d s, tick every 10 ms without pause: %.2f %% of one core\n",
              idleSeconds, IdleCpuPercent(idleSeconds));
  always.stop();

  LogPage& log = *frame.View()->LogView();
  constexpr int kLines = 100000;
  clock.restart();
  for (int i = 0; i < kLines; ++i) {
    log.Append(i % 3 == 0 ? tarnwick::LogSeverity::Error : tarnwick::LogSeverity::Normal,
               QString(">第%1行 尝试连接到设备.....").arg(i));
  }
  const double appendMs = double(clock.nsecsElapsed()) / 1e6;
  QScrollBar* bar = log.Edit()->verticalScrollBar();
  while (bar->maximum() == 0 || bar->value() != bar->maximum()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  std::printf(
      "append %d log lines: %.0f ms (%.1f us a line), on screen at the last line after %.0f ms\n",
      kLines, appendMs, appendMs * 1000.0 / kLines, double(clock.nsecsElapsed()) / 1e6);
  std::printf("log blocks kept: %d\n", log.Edit()->document()->blockCount() - 1);
  frame.SetExitQuestion([](QWidget*) { return true; });
  return 0;
}
