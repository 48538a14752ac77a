// --demo: the command line, and the simulated terminal on COM200 that lives as long as the
// tool does.
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <csignal>

#include "app/app_test_support.h"
#include "command_line.h"
#include "demo_terminal.h"
#include "fonts.h"
#include "link/com_names.h"

using namespace tarnwick;
using namespace tarnwick::testing;

class DemoTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }
  void cleanup() { qunsetenv("TARNWICK_PORTS_DIR"); }

  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("nothing") << QStringList{} << false << "th"
                             << "";
    QTest::newRow("--demo") << QStringList{"--demo"} << true << "th"
                            << "";
    QTest::newRow("--demo smoke") << QStringList{"--demo", "smoke"} << true << "smoke"
                                  << "";
    QTest::newRow("--demo then screenshot")
        << QStringList{"--demo", "--screenshot", "/tmp/x.png"} << true << "th"
        << "/tmp/x.png";
    QTest::newRow("screenshot without path") << QStringList{"--screenshot"} << false << "th"
                                             << "";
    QTest::newRow("document name ignored") << QStringList{"file.tdoc"} << false << "th"
                                           << "";
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(bool, demo);
    QFETCH(QString, kind);
    QFETCH(QString, screenshot);
    const CommandLine line = ParseCommandLine(QStringList{"tarnwick"} + args);
    QCOMPARE(line.demo, demo);
    QCOMPARE(line.demoKind, kind);
    QCOMPARE(line.screenshotPath, screenshot);
  }

  void simulatorOnComTwoHundredUntilTheEnd() {
    const QString sim = QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim";
    if (!QFileInfo(sim).isExecutable()) QSKIP("tarnwick-sim is not built");
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    const auto before = LogEntries(*view.LogView()).size();
    QString link;
    qint64 pid = 0;
    {
      DemoTerminal demo("th", sim);
      QVERIFY(demo.PreparePortsFolder());
      // The tool's own scan now looks in the demo's folder.
      QCOMPARE(QString::fromStdString(PortsFolder()) + "/com200", demo.PortLink());
      link = demo.PortLink();
      demo.Start(view);
      QTRY_COMPARE_WITH_TIMEOUT(LogEntries(*view.LogView()).size(), before + 1, 10000);
      const LogEntry line = LogEntries(*view.LogView()).back();
      QCOMPARE(line.colour, kBlackColour);
      QVERIFY2(line.text.contains("COM200"), qPrintable(line.text));
      QVERIFY(QFileInfo(link).isSymLink());
      QCOMPARE(SerialPort::Probe(200), SerialStatus::Ok);
      pid = demo.SimulatorPid();
      QVERIFY(pid > 0);
    }
    // Gone with the tool: no simulator, no port.
    QVERIFY(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    QVERIFY(!QFileInfo(link).isSymLink());
  }

  void missingSimulatorIsSaidInRed() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    DemoTerminal demo("th", "/nonexistent/tarnwick-sim");
    QVERIFY(demo.PreparePortsFolder());
    demo.Start(view);
    const LogEntry line = LogEntries(*view.LogView()).back();
    QCOMPARE(line.colour, kRedColour);
    QVERIFY(line.text.contains("tarnwick-sim"));
  }
};

QTEST_MAIN(DemoTest)
#include "demo_qtest.moc"
