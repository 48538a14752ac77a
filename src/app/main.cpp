#include <QFileDialog>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "application.h"
#include "base/file_size_signal.h"
#include "command_line.h"
#include "demo_terminal.h"
#include "dialogs/upgrade_hooks.h"
#include "interface_language.h"
#include "main_window.h"
#include "monitor_demo.h"
#include "platform_hooks.h"
#include "traffic_dock.h"
#include "widgets/dialog_folder.h"

using tarnwick::Application;
using tarnwick::MainWindow;

namespace {

// Grabs the main window (the monitor with --monitor, or the whole screen) once the start-up
// lines, a demo terminal and the window manager have had time to show; the monitor's picture
// waits for a few of the demo terminal's reports.
void ScheduleScreenshot(MainWindow& frame, const tarnwick::CommandLine& options) {
  const int delayMs = options.monitor ? 12000 : 1500;
  QTimer::singleShot(delayMs, &frame, [&frame, options] {
    QScreen* screen = frame.screen();
    QWidget* shown = options.monitor ? static_cast<QWidget*>(frame.Traffic()) : &frame;
    const QPixmap picture = options.wholeScreen && screen ? screen->grabWindow(0) : shown->grab();
    QCoreApplication::exit(picture.save(options.screenshotPath) ? 0 : 1);
  });
}

// The firmware file dialog as the upgrade dialogs show it, for a picture of it.
void ShowFileDialog(MainWindow& frame) {
  auto* dialog = new QFileDialog(&frame);
  tarnwick::ConfigureImageDialog(*dialog);
  dialog->setDirectory(tarnwick::DialogFolder(tarnwick::Setting::FirmwareFolder).Start());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

}  // namespace

int main(int argc, char** argv) {
  tarnwick::IgnoreFileSizeSignal();
  // Read before the application exists: --version needs no display, and the language is
  // chosen before any window is made.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const tarnwick::CommandLine options = tarnwick::ParseCommandLine(arguments);
  if (options.help || options.version || !options.error.isEmpty()) tarnwick::UseParentConsole();
  if (options.help) {
    std::fputs(tarnwick::UsageText().toUtf8().constData(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tarnwick %s\n", TARNWICK_VERSION);
    return 0;
  }
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "tarnwick: %s\n", qPrintable(options.error));
    return 2;
  }
  Application app(
      argc, argv,
      tarnwick::ChooseInterfaceLanguage(options.language, tarnwick::MessagesLocaleName()));

  std::unique_ptr<tarnwick::DemoTerminal> demo;
  if (options.demo) demo = std::make_unique<tarnwick::DemoTerminal>(options.demoKind);
  if (!app.Start()) return 1;
  if (demo) demo->Start(*app.Window()->View());
  if (options.fileDialog) ShowFileDialog(*app.Window());
  if (options.monitor) tarnwick::ShowMonitor(*app.Window(), demo.get());
  if (!options.screenshotPath.isEmpty()) ScheduleScreenshot(*app.Window(), options);

  const int rc = app.exec();
  demo.reset();  // ends the simulator before the windows go
  return rc;
}
