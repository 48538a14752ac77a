// Figures for the two firmware upgrades, the whole program's way: the view's own 10 ms timer,
// the upgrade dialogs, the port on a pseudo-terminal, and the terminal simulator answering each
// block. Prints the time of one upgrade next to the floor that the protocol sets at 115200
// bit/s: per block, the packet's time on the line plus the 300 ms of silence that closes its
// reply. (The simulator also waits 300 ms of silence before it answers, as a terminal would.)
//   bench_gui_upgrade [serial|nb|both, default serial] [image KB, default 256]
#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "dialogs/nb_upgrade_dialog.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "main_view.h"
#include "pages/level_page.h"
#include "pages/sensor_page.h"
#include "protocol/control_ids.h"
#include "session.h"
#include "upgrade/upgrade_step.h"

namespace {

using namespace tarnwick;

constexpr int kSpeed = 115200;
constexpr double kQuietMs = 300.0;

double LineMs(std::size_t bytes) {
  return double(bytes) * 10.0 * 1000.0 / kSpeed;
}

// One packet per block of 512 and the end packet, each followed by 300 ms of silence.
double FloorSeconds(std::size_t imageSize, std::size_t overhead, std::size_t endPacket) {
  double ms = 0;
  for (std::size_t sent = 0; sent < imageSize; sent += 512) {
    ms += LineMs(std::min<std::size_t>(512, imageSize - sent) + overhead) + kQuietMs;
  }
  return (ms + LineMs(endPacket) + kQuietMs) / 1000.0;
}

struct Simulator {
  QTemporaryDir ports;
  QProcess process;
  Simulator(const QString& program, int com, const QStringList& arguments) {
    qputenv("TARNWICK_PORTS_DIR", ports.path().toLocal8Bit());
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(
        program,
        QStringList{"--com", QString::number(com), "--speed", QString::number(kSpeed)} + arguments);
  }
  ~Simulator() {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
  }
  bool Ready(int com) {
    const QString link = QString("%1/com%2").arg(ports.path()).arg(com);
    return process.waitForStarted() && QTest::qWaitFor([&] { return QFile::exists(link); }, 10000);
  }
};

// From "打开" and "APP升级" to the dialog's closing message.
template <class Dialog>
double Transfer(Dialog& dialog, const QString& imagePath, QString& message) {
  bool done = false;
  dialog.Hooks().chooseImage = [imagePath](QWidget*) { return imagePath; };
  dialog.Hooks().showMessage = [&](QWidget*, const tarnwick::UserMessage& m) {
    message = QString::fromStdString(m.text);
    done = true;
  };
  dialog.OnOpen();
  QElapsedTimer clock;
  clock.start();
  dialog.OnStart();
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return double(clock.nsecsElapsed()) / 1e9;
}

int Run(const char* kind, const QString& imagePath, const QByteArray& image) {
  const QString program = QCoreApplication::applicationDirPath() + "/../../tarnwick-sim";
  const bool serial = std::strcmp(kind, "serial") == 0;
  const int com = serial ? 241 : 242;
  QTemporaryDir out;
  const QString received = out.filePath("received.bin");
  Simulator sim(program, com, {"--kind", serial ? "smoke" : "level", "--image-out", received});
  if (!sim.Ready(com)) {
    std::printf("%s: the simulator did not start (%s)\n", kind, qPrintable(program));
    return 1;
  }
  Session session;
  if (session.Open(com, kSpeed, Parity::None) != SerialStatus::Ok) return 1;

  MainView view(session);
  QString message;
  double seconds = 0;
  if (serial) {
    auto* smoke = view.SensorPageAt(tarnwick::Page::Smoke);
    qobject_cast<QPushButton*>(smoke->Control(tarnwick::smoke_ids::kNbFota))->click();
    if (!QTest::qWaitFor([&] { return view.UpgradeDialog() != nullptr; }, 5000)) return 1;
    seconds = Transfer(*view.UpgradeDialog(), imagePath, message);
  } else {
    LevelPage& level = *view.Level();
    qobject_cast<QPushButton*>(level.Control(tarnwick::level_ids::kNbFota))->click();
    seconds = Transfer(*level.UpgradeDialog(), imagePath, message);
  }
  session.Close();

  (void)QTest::qWaitFor([&] { return QFile::exists(received); }, 2000);
  QFile file(received);
  const bool same = file.open(QIODevice::ReadOnly) && file.readAll() == image;
  const std::size_t size = static_cast<std::size_t>(image.size());
  const std::size_t blocks = (size + 511) / 512;
  const double floor = serial ? FloorSeconds(size, 14, 22) : FloorSeconds(size, 8, 16);
  std::printf(
      "%s upgrade of %zu KB (%zu blocks): %.1f s, %.1f ms a block; floor at %d bit/s %.1f s "
      "(%.1f ms a block), %.2f x the floor; image %s; \"%s\"\n",
      kind, size / 1024, blocks, seconds, seconds * 1000.0 / double(blocks), kSpeed, floor,
      floor * 1000.0 / double(blocks), seconds / floor, same ? "identical" : "DIFFERENT",
      qPrintable(message));
  return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const char* which = argc > 1 ? argv[1] : "serial";
  const int kilobytes = argc > 2 ? std::atoi(argv[2]) : 256;
  int appArgc = 1;
  QApplication app(appArgc, argv);
  QStandardPaths::setTestModeEnabled(true);  // leave the user's settings alone

  QTemporaryDir dir;
  QByteArray image(kilobytes * 1024, Qt::Uninitialized);
  std::mt19937 random(1);
  for (char& c : image) c = static_cast<char>(random());
  const QString imagePath = dir.filePath("firmware.bin");
  QFile file(imagePath);
  if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) return 1;
  file.close();

  int failures = 0;
  for (const char* kind : {"serial", "nb"}) {
    if (std::strcmp(which, "both") == 0 || std::strcmp(which, kind) == 0) {
      failures += Run(kind, imagePath, image);
    }
  }
  return failures == 0 ? 0 : 1;
}
