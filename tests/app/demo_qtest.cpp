// --demo: the command line, and the simulated terminal on COM200 that lives as long as the
// tool does.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include "app/app_test_support.h"
#include "command_line.h"
#include "demo_terminal.h"
#include "fonts.h"
#include "link/com_names.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;

// Checks the parsing of the command line with a table of arguments, and the demo terminal with
// real simulator processes. Before each test, init() points the ports folder at ports_, and
// cleanup() takes the setting away again. The simulator tests are skipped when the program is not
// built; the one for a missing simulator needs no program. They watch the log, the port links and
// the process itself.
class DemoTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }
  // The usual ports folder stands in for ~/.config/tarnwick/ports, so no test touches it.
  void init() {
    // A failure here makes Qt Test pass over the test, so nothing runs against the user's real
    // folder.
    QVERIFY(ports_.isValid());
    qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit());
  }
  void cleanup() { qunsetenv("TARNWICK_PORTS_DIR"); }

  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<bool>("wholeScreen");
    QTest::addColumn<bool>("fileDialog");
    // The kind is "th" even when no demo is asked for.
    QTest::newRow("nothing") << QStringList{} << false << "th"
                             << "" << false << false;
    QTest::newRow("--demo") << QStringList{"--demo"} << true << "th"
                            << "" << false << false;
    QTest::newRow("--demo smoke") << QStringList{"--demo", "smoke"} << true << "smoke"
                                  << "" << false << false;
    // The word after --demo is an option, not a kind: the kind stays "th" and /tmp/x.png goes to
    // the screenshot.
    QTest::newRow("--demo then screenshot")
        << QStringList{"--demo", "--screenshot", "/tmp/x.png"} << true << "th"
        << "/tmp/x.png" << false << false;
    // With its value missing, the option leaves the same result as no arguments at all.
    QTest::newRow("screenshot without path") << QStringList{"--screenshot"} << false << "th"
                                             << "" << false << false;
    QTest::newRow("document name ignored") << QStringList{"file.tdoc"} << false << "th"
                                           << "" << false << false;
    QTest::newRow("whole screen with the file dialog")
        << QStringList{"--screenshot", "a.png", "--whole-screen", "--file-dialog"} << false << "th"
        << "a.png" << true << true;
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(bool, demo);
    QFETCH(QString, kind);
    QFETCH(QString, screenshot);
    QFETCH(bool, wholeScreen);
    QFETCH(bool, fileDialog);
    // The program name goes first, as in the argument list Qt provides.
    const CommandLine line = ParseCommandLine(QStringList{"tarnwick"} + args);
    QCOMPARE(line.demo, demo);
    QCOMPARE(line.demoKind, kind);
    QCOMPARE(line.screenshotPath, screenshot);
    QCOMPARE(line.wholeScreen, wholeScreen);
    QCOMPARE(line.fileDialog, fileDialog);
  }

  void simulatorOnComTwoHundredUntilTheEnd() {
    const QString sim = QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim";
    if (!QFileInfo(sim).isExecutable()) QSKIP("tarnwick-sim is not built");
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    // The view may already have written lines, so the test waits for one more than this count.
    const auto before = LogEntries(*view.LogView()).size();
    QString link;
    // Kept outside the block, since the process is checked after the demo is gone. Signal 0 then
    // has to give ESRCH; a finished process that nobody has waited for would still accept it.
    qint64 pid = 0;
    {
      DemoTerminal demo("th", sim);
      // The demo uses the ports folder everybody uses, so a simulator started by hand is
      // seen as well.
      QCOMPARE(demo.PortLink(), ports_.path() + "/com200");
      link = demo.PortLink();
      demo.Start(view);
      // The line appears some time after Start() returns; the macro keeps the event loop running
      // while it waits, up to 10 s.
      QTRY_COMPARE_WITH_TIMEOUT(LogEntries(*view.LogView()).size(), before + 1, 10000);
      const LogEntry line = LogEntries(*view.LogView()).back();
      QCOMPARE(line.colour, kBlackColour);
      QVERIFY2(line.text.contains("COM200"), qPrintable(line.text));
      QVERIFY(QFileInfo(link).isSymLink());
      QCOMPARE(SerialPort::Probe(200), SerialStatus::Ok);
      QCOMPARE(QString::fromStdString(PortsFolder()), ports_.path());
      pid = demo.SimulatorPid();
      // Also guards the check below: kill() with 0 would address the test's own process group and
      // succeed.
      QVERIFY(pid > 0);
    }
    // Gone with the tool: no simulator, no port.
    QVERIFY(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    // isSymLink() is true for a dangling link as well, so this proves that the link itself was
    // removed.
    QVERIFY(!QFileInfo(link).isSymLink());
  }

  void missingSimulatorIsSaidInRed() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    DemoTerminal demo("th", "/nonexistent/tarnwick-sim");
    demo.Start(view);
    // Read without waiting: a program that cannot be started must be reported before Start()
    // returns.
    const LogEntry line = LogEntries(*view.LogView()).back();
    QCOMPARE(line.colour, kRedColour);
    QVERIFY(line.text.contains("tarnwick-sim"));
  }

  // A simulator started by hand, as the README shows, next to the demo's own.
  void handStartedSimulatorIsSeenInDemoMode() {
    const QString sim = QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim";
    if (!QFileInfo(sim).isExecutable()) QSKIP("tarnwick-sim is not built");
    QProcess byHand;
    // The output is discarded, as nothing here reads it.
    byHand.setStandardOutputFile(QProcess::nullDevice());
    // The child inherits the environment set in init(), so its com5 link appears in the same
    // folder as the demo's com200.
    byHand.start(sim, {"--kind", "th", "--com", "5"});
    QVERIFY(byHand.waitForStarted(5000));
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    DemoTerminal demo("th", sim);
    demo.Start(view);
    // A started process has not necessarily made its link yet, so both links are waited for before
    // the ports are probed.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(demo.PortLink()).isSymLink(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ports_.path() + "/com5").isSymLink(), 20000);
    QCOMPARE(SerialPort::Probe(5), SerialStatus::Ok);
    QCOMPARE(SerialPort::Probe(200), SerialStatus::Ok);
    byHand.terminate();
    // Waits for the end, so the process is not still running when byHand is destroyed.
    QVERIFY(byHand.waitForFinished(5000));
  }

 private:
  // One folder for the whole run, deleted with the test object.
  QTemporaryDir ports_;
};

TARNWICK_QTEST(DemoTest)
#include "demo_qtest.moc"
