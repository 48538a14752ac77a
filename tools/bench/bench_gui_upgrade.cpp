// Figures for the two firmware upgrades, the whole program's way: the view's own 10 ms timer,
// the upgrade dialogs, the port on a pseudo-terminal, and the terminal simulator answering each
// block after its own silence (--answer-after). Prints, per setting, the time a block takes and
// the tool's own share of it: from the last read of the simulator's reply on the receive thread
// to the next packet having been written, split at the moment the reply is dispatched. The
// serial upgrade's replies close as soon as their content is whole; the NB replies once they look
// whole and the short quiet spell has passed ([Upgrade] nb_reply_quiet_ms), so their share holds
// that spell.
//   bench_gui_upgrade [serial|nb|both, default both] [image KB, default 64]
//                     [answer-after ms, comma-separated, default 300,0] [runs, default 3]
#include <QtCore/qtestsupport_core.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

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
using SteadyClock = std::chrono::steady_clock;

constexpr int kSpeed = 115200;
constexpr double kToolQuietMs = 300.0;  // the NB replies still close on silence

double LineMs(std::size_t bytes) {
  return double(bytes) * 10.0 * 1000.0 / kSpeed;
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch())
      .count();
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

// Times of one transfer, taken by the receive thread (arrivals) and the UI thread (dispatch of
// a reply, a packet written).
struct Stamps {
  std::atomic<std::int64_t> lastArrivalNs{0};
  std::int64_t dispatchNs = 0;  // the last reply handed to the dialog
  std::int64_t packets = 0;
  std::size_t replyBytes = 0;
  std::vector<double> sharesMs;    // last byte of a reply -> next packet written
  std::vector<double> dispatchMs;  // last byte of a reply -> reply dispatched
};

struct RunFigures {
  double seconds = 0;
  std::size_t blocks = 0;
  double msPerBlock = 0;
  double meanShareMs = 0;
  double medianShareMs = 0;
  double maxShareMs = 0;
  double meanDispatchMs = 0;
  double floorMsPerBlock = 0;  // line time of packet and reply plus the silences kept
  bool identical = false;
  QString message;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// From "打开" and "APP升级" to the dialog's closing message.
template <class Dialog>
double Transfer(Dialog& dialog, const QString& imagePath, Stamps& stamps, QString& message) {
  bool done = false;
  dialog.Hooks().chooseImage = [imagePath](QWidget*) { return imagePath; };
  dialog.Hooks().showMessage = [&](QWidget*, const tarnwick::UserMessage& m) {
    message = QString::fromStdString(m.text.Text());
    done = true;
  };
  // Emitted right after a packet's write returned; every packet but the first answers a reply.
  QObject::connect(&dialog, &FirmwareDialog::replyAwaited, [&stamps] {
    const std::int64_t now = NowNs();
    if (stamps.packets++ > 0) {
      const std::int64_t arrival = stamps.lastArrivalNs.load();
      stamps.sharesMs.push_back(double(now - arrival) / 1e6);
      stamps.dispatchMs.push_back(double(stamps.dispatchNs - arrival) / 1e6);
    }
  });
  dialog.OnOpen();
  QElapsedTimer clock;
  clock.start();
  dialog.OnStart();
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return double(clock.nsecsElapsed()) / 1e9;
}

bool RunOnce(bool serial, int answerAfterMs, const QString& imagePath, const QByteArray& image,
             int com, RunFigures& f) {
  const QString program = QCoreApplication::applicationDirPath() + "/../../tarnwick-sim";
  QTemporaryDir out;
  const QString received = out.filePath("received.bin");
  Simulator sim(program, com,
                {"--kind", serial ? "smoke" : "level", "--image-out", received, "--answer-after",
                 QString::number(answerAfterMs)});
  if (!sim.Ready(com)) {
    std::printf("the simulator did not start (%s)\n", qPrintable(program));
    return false;
  }
  Session session;
  Stamps stamps;
  // The receive thread reads the session's clock right after each read to stamp it; the UI
  // thread reads it for the tick. Only the former marks an arrival.
  const std::thread::id uiThread = std::this_thread::get_id();
  session.SetClock([&stamps, uiThread] {
    const std::int64_t now = NowNs();
    if (std::this_thread::get_id() != uiThread) stamps.lastArrivalNs.store(now);
    return std::chrono::milliseconds(now / 1000000);
  });
  auto onReply = [&stamps](std::span<const std::uint8_t> message, std::uint8_t) {
    stamps.dispatchNs = NowNs();
    stamps.replyBytes += message.size();
  };
  if (serial) {
    QObject::connect(&session, &Session::serialUpgradeReply, onReply);
  } else {
    QObject::connect(&session, &Session::nbUpgradeReply, onReply);
  }
  if (session.Open(com, kSpeed, Parity::None) != SerialStatus::Ok) return false;

  MainView view(session);
  if (serial) {
    auto* smoke = view.SensorPageAt(tarnwick::Page::Smoke);
    qobject_cast<QPushButton*>(smoke->Control(tarnwick::smoke_ids::kNbFota))->click();
    if (!QTest::qWaitFor([&] { return view.UpgradeDialog() != nullptr; }, 5000)) return false;
    // The "NB FOTA" answer is not part of the transfer.
    stamps.replyBytes = 0;
    f.seconds = Transfer(*view.UpgradeDialog(), imagePath, stamps, f.message);
  } else {
    LevelPage& level = *view.TypedPage<LevelPage>();
    qobject_cast<QPushButton*>(level.Control(tarnwick::level_ids::kNbFota))->click();
    f.seconds = Transfer(*level.UpgradeDialog(), imagePath, stamps, f.message);
  }
  session.Close();

  (void)QTest::qWaitFor([&] { return QFile::exists(received); }, 2000);
  QFile file(received);
  f.identical = file.open(QIODevice::ReadOnly) && file.readAll() == image;

  const std::size_t size = static_cast<std::size_t>(image.size());
  f.blocks = (size + 511) / 512;
  f.msPerBlock = f.seconds * 1000.0 / double(f.blocks);
  f.meanShareMs = Mean(stamps.sharesMs);
  f.medianShareMs = Median(stamps.sharesMs);
  f.maxShareMs = stamps.sharesMs.empty()
                     ? 0
                     : *std::max_element(stamps.sharesMs.begin(), stamps.sharesMs.end());
  f.meanDispatchMs = Mean(stamps.dispatchMs);
  // Packets: each block plus its framing (14 bytes serial, 8 NB) and one end packet.
  const std::size_t overhead = serial ? 14 : 8;
  const std::size_t endPacket = serial ? 22 : 16;
  const double packetsMs = LineMs(size + f.blocks * overhead + endPacket);
  const double repliesMs = LineMs(stamps.replyBytes);
  const double silencesMs =
      double(stamps.packets) * (answerAfterMs + (serial ? 0.0 : kToolQuietMs));
  f.floorMsPerBlock = (packetsMs + repliesMs + silencesMs) / double(f.blocks);
  return true;
}

void Summary(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("    %-38s min %8.2f  median %8.2f  max %8.2f\n", what, v.front(), v[v.size() / 2],
              v.back());
}

int Run(bool serial, int answerAfterMs, int runs, const QString& imagePath, const QByteArray& image,
        int& com) {
  const char* kind = serial ? "serial" : "nb";
  std::vector<RunFigures> all;
  int failures = 0;
  for (int r = 0; r < runs; ++r) {
    RunFigures f;
    if (!RunOnce(serial, answerAfterMs, imagePath, image, com++, f)) return 1;
    std::printf(
        "  %s, answer after %d ms, run %d: %.1f s, %.1f ms a block; tool's share a block: mean "
        "%.2f ms (reply dispatched after %.2f ms), median %.2f, max %.2f ms; image %s; \"%s\"\n",
        kind, answerAfterMs, r + 1, f.seconds, f.msPerBlock, f.meanShareMs, f.meanDispatchMs,
        f.medianShareMs, f.maxShareMs, f.identical ? "identical" : "DIFFERENT",
        qPrintable(f.message));
    std::fflush(stdout);
    if (!f.identical) ++failures;
    all.push_back(f);
  }
  auto collect = [&all](double RunFigures::*field) {
    std::vector<double> v;
    for (const RunFigures& f : all) v.push_back(f.*field);
    return v;
  };
  std::printf("%s upgrade of %lld KB (%zu blocks), answer after %d ms, %d runs:\n", kind,
              static_cast<long long>(image.size() / 1024), all.front().blocks, answerAfterMs, runs);
  Summary("ms a block", collect(&RunFigures::msPerBlock));
  Summary("tool's share, mean ms a block", collect(&RunFigures::meanShareMs));
  Summary("tool's share, worst block ms", collect(&RunFigures::maxShareMs));
  std::printf(
      "    floor at %d bit/s: %.1f ms a block (line time of packet and reply, %d ms of the "
      "simulator's silence%s); a pty does not pace bytes at the line speed\n",
      kSpeed, all.front().floorMsPerBlock, answerAfterMs,
      serial ? "" : ", 300 ms of the tool's silence");
  std::fflush(stdout);
  return failures;
}

std::vector<int> ParseList(const char* text) {
  std::vector<int> out;
  for (const char* p = text; *p != '\0';) {
    char* end = nullptr;
    out.push_back(static_cast<int>(std::strtol(p, &end, 10)));
    if (end == p) break;
    p = *end == ',' ? end + 1 : end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const char* which = argc > 1 ? argv[1] : "both";
  const int kilobytes = argc > 2 ? std::atoi(argv[2]) : 64;
  const std::vector<int> answers = ParseList(argc > 3 ? argv[3] : "300,0");
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  if (kilobytes <= 0 || answers.empty()) {
    std::printf(
        "usage: bench_gui_upgrade [serial|nb|both] [image KB] [answer-after ms,...] [runs]\n");
    return 2;
  }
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

  std::printf("image %d KB, line %d bit/s, %d runs each\n", kilobytes, kSpeed, runs);
  int failures = 0;
  int com = 241;
  for (const char* kind : {"serial", "nb"}) {
    if (std::strcmp(which, "both") != 0 && std::strcmp(which, kind) != 0) continue;
    for (int answer : answers) {
      failures += Run(std::strcmp(kind, "serial") == 0, answer, runs, imagePath, image, com);
    }
  }
  return failures == 0 ? 0 : 1;
}
