// The real main window against the terminal simulator: with the monitor open, the handshake
// and the simulator's reports fill the monitor, and the journal file gets the same traffic, the
// log lines and the report rows. The window's own timers run, as in the program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_test_support.h"
#include "fonts.h"
#include "journal_links.h"
#include "journal_writer.h"
#include "main_window.h"
#include "qt_test_registry.h"
#include "text_toolbar.h"
#include "traffic_dock.h"
#include "widgets/traffic_model.h"
#include "widgets/traffic_monitor.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Stops at the first row whose words contain the given text. An empty model gives false, so the
// test can poll this while the traffic is still coming in.
bool MonitorHas(const TrafficModel& model, const QString& words) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.Line(row).words.contains(words)) return true;
  }
  return false;
}

// Reads the folder afresh on each call and joins the files in name order, QDir's default. A file
// that cannot be opened adds nothing, so a poll sees just what has reached the disk by then.
QString JournalText(const QString& folder) {
  QString text;
  for (const QFileInfo& file : QDir(folder).entryInfoList({"tarnwick-*.log"}, QDir::Files)) {
    QFile f(file.filePath());
    if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
  }
  return text;
}

}  // namespace

class MonitorEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void monitorAndJournalFollowASimulatedTerminal() {
    const QString sim = QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim";
    if (!QFileInfo(sim).isExecutable()) QSKIP("tarnwick-sim is not built");

    constexpr int kCom = 211;
    QTemporaryDir ports;
    QTemporaryDir journalFolder;
    // Has to be set before the environment is copied for the child below, which learns the folder
    // only from there.
    qputenv("TARNWICK_PORTS_DIR", ports.path().toLocal8Bit());
    QProcess simulator;
    simulator.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    simulator.start(sim, {"--kind", "th", "--com", QString::number(kCom), "--report-every", "1"});
    QVERIFY(simulator.waitForStarted());
    const QString link = QString("%1/com%2").arg(ports.path()).arg(kCom);
    // A started process is not yet a usable port; the link in the folder shows that the simulator
    // has put its line in place.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link).isSymLink(), 20000);

    {
      // The block destroys the journal, the window and the session, in that order, while the
      // simulator still runs and the ports folder is still set.
      Session session;
      MainWindow frame(session);
      frame.SetExitQuestion([](QWidget*) { return true; });
      JournalWriter journal(JournalSettings{journalFolder.path().toStdString()});
      // Linked before the port opens, so that the very first command can reach the file too.
      LinkJournal(journal, frame);
      frame.show();
      QVERIFY(QTest::qWaitForWindowExposed(&frame));
      frame.ToolBar()->Actions().monitor->trigger();
      QVERIFY(frame.Traffic()->isVisible());

      // The port must be open before a kind is chosen: on a closed port that action only logs an
      // error.
      QCOMPARE(session.Open(kCom, 9600, Parity::None), SerialStatus::Ok);
      frame.ToolBar()->Actions().Kind(TerminalKind::Th)->trigger();

      const TrafficModel& model = *frame.Traffic()->Monitor()->Model();
      // The waits follow the exchange: the version request that was sent, the terminal's answer,
      // then a report it sends unasked. Each one keeps the event loop going, which the window's
      // timers need.
      QTRY_VERIFY_WITH_TIMEOUT(MonitorHas(model, QString::fromUtf8("温度 读版本，校验正确")),
                               20000);
      QTRY_VERIFY_WITH_TIMEOUT(MonitorHas(model, QString::fromUtf8("读版本应答")), 20000);
      QTRY_VERIFY_WITH_TIMEOUT(MonitorHas(model, QString::fromUtf8("温度 正常上报")), 20000);
      QVERIFY(model.Line(0).direction == TrafficDirection::ToTerminal);

      // The report comes last, so once its row is in the file the version exchange is expected
      // there as well, and the checks below do not wait.
      QTRY_VERIFY_WITH_TIMEOUT(
          JournalText(journalFolder.path()).contains(QString::fromUtf8(" 记录 温度 | ")), 20000);
      const QString text = JournalText(journalFolder.path());
      // EE is the low byte of the sum of the nine bytes before it: 5E + 4 x FF + B0 + E3 + 01 + 00
      // = 5EE.
      QVERIFY2(text.contains(QString::fromUtf8(" 通信 发 5E FF FF FF FF B0 E3 01 00 EE 16 | "
                                               "温度 读版本，校验正确\n")),
               qPrintable(text));
      QVERIFY2(text.contains(QString::fromUtf8(" 通信 收 5E ")), qPrintable(text));
      QVERIFY2(text.contains(QString::fromUtf8(" 日志 <当前设备版本号:")), qPrintable(text));
      // Closed before the simulator is stopped, so that its going away is not met as a lost port.
      session.Close();
    }

    simulator.terminate();
    QVERIFY(simulator.waitForFinished(5000));
    qunsetenv("TARNWICK_PORTS_DIR");
  }
};

TARNWICK_QTEST(MonitorEndToEndTest)
#include "monitor_e2e_qtest.moc"
