#include <QTimer>
#include <memory>

#include "application.h"
#include "command_line.h"
#include "demo_terminal.h"
#include "main_window.h"

using tarnwick::Application;
using tarnwick::MainWindow;

namespace {

// Grabs the main window once the start-up lines (and a demo terminal) have had time to show.
void ScheduleScreenshot(MainWindow& frame, const QString& path) {
  constexpr int kDelayMs = 1500;
  QTimer::singleShot(kDelayMs, &frame, [&frame, path] {
    const bool saved = frame.grab().save(path);
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  const tarnwick::CommandLine options = tarnwick::ParseCommandLine(app.arguments());

  std::unique_ptr<tarnwick::DemoTerminal> demo;
  if (options.demo) demo = std::make_unique<tarnwick::DemoTerminal>(options.demoKind);
  if (!app.Start()) return 1;
  if (demo) demo->Start(*app.Window()->View());
  if (!options.screenshotPath.isEmpty()) ScheduleScreenshot(*app.Window(), options.screenshotPath);

  const int rc = app.exec();
  demo.reset();  // ends the simulator before the windows go
  return rc;
}
