// Figures for the application shell, offscreen: start-up to the first shown window, idle CPU
// and wake-ups of the running tool with a port open (a pseudo-terminal nobody writes to), and
// appending 100 000 log lines.
//   bench_gui_shell [idle seconds, default 30]
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

// Counts the timer events the event loop delivers, by the class of the object that gets them:
// each is a wake-up of the UI thread.
class WakeCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer) ++counts[watched->metaObject()->className()];
    return false;
  }
  std::map<std::string, int> counts;
};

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

  // A port that stays quiet: the slave of a pseudo-terminal as COM250 in a ports folder of its own.
  QTemporaryDir ports;
  int master = -1;
  int slave = -1;
  char name[256] = {};
  bool portOpen = false;
  if (ports.isValid() && ::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
    qputenv("TARNWICK_PORTS_DIR", ports.path().toLocal8Bit());
    const QString link = ports.path() + "/com250";
    portOpen = ::symlink(name, link.toLocal8Bit().constData()) == 0 &&
               frame.View()->TheSession().Open(250, 9600, Parity::None) == SerialStatus::Ok;
  }
  // What start-up left for later (layouts, delayed resizes) runs first: it is not idling.
  {
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();
  }
  WakeCounter wakes;
  app.installEventFilter(&wakes);
  std::printf(
      "idle CPU over %d s with %s, tick paced (sleeps while nothing is pending): %.2f %% of one "
      "core\n",
      idleSeconds, portOpen ? "a port open" : "no port (a pseudo-terminal could not be made)",
      IdleCpuPercent(idleSeconds));
  int total = 0;
  for (const auto& [who, count] : wakes.counts) total += count;
  std::printf("timer wake-ups while idle (the end of the measurement counts one): %.2f a second",
              double(total) / idleSeconds);
  for (const auto& [who, count] : wakes.counts) std::printf(", %s %d", who.c_str(), count);
  std::printf("\n");
  app.removeEventFilter(&wakes);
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
  frame.View()->TheSession().Close();
  if (master >= 0) ::close(master);
  if (slave >= 0) ::close(slave);
  return 0;
}
