// The real main window against the terminal simulator on a pseudo-terminal: open the port from
// the settings page, press "温度", and see the page and the terminal's version. The view's own
// 10 ms timer runs here, as in the program.
#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "fonts.h"
#include "main_window.h"
#include "pages/sensor_page.h"
#include "port_settings_dialog.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "text_toolbar.h"

using namespace tarnwick;
using namespace tarnwick::testing;

// One test case follows a version string around the whole loop: it goes to the simulator on its
// command line, crosses the simulated port, and must come back in the page's version field and in
// a blue log line. TARNWICK_PORTS_DIR names the folder where both sides meet, so it is set before
// the simulator or the window is made. The window and session live in an inner block, so they are
// gone before the simulator is stopped and its link checked.
class EndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void connectToASimulatedHumidityTerminal() {
    const QString sim = QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim";
    if (!QFileInfo(sim).isExecutable()) QSKIP("tarnwick-sim is not built");

    constexpr int kCom = 210;
    const QString version = "E2E-TH-1.0";
    QTemporaryDir ports;
    qputenv("TARNWICK_PORTS_DIR", ports.path().toLocal8Bit());
    QProcess simulator;
    // Copied after the qputenv above, so the simulator gets the temporary folder too.
    simulator.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    simulator.start(sim, {"--kind", "th", "--com", QString::number(kCom), "--version", version});
    QVERIFY(simulator.waitForStarted());
    const QString link = QString("%1/com%2").arg(ports.path()).arg(kCom);
    // A started process may not have made its port yet; the link com210 appearing is the sign that
    // the port is there to choose.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link).isSymLink(), 10000);

    {
      Session session;
      MainWindow frame(session);
      frame.SetExitQuestion([](QWidget*) { return true; });
      frame.show();
      QVERIFY(QTest::qWaitForWindowExposed(&frame));
      MainView& view = *frame.View();

      frame.ToolBar()->Actions().serialSetup->trigger();
      PortSettingsDialog* setup = view.PortSettings();
      QVERIFY(setup && setup->isVisible());
      // findText gives -1 for a missing entry, so the check below stops the test before a wrong
      // selection.
      const int item = setup->PortBox()->findText(QString("COM%1").arg(kCom));
      QVERIFY(item >= 0);
      setup->PortBox()->setCurrentIndex(item);
      setup->ToggleButton()->click();
      QVERIFY(session.IsOpen());
      setup->close();

      frame.ToolBar()->Actions().Kind(TerminalKind::Th)->trigger();
      SensorPage* page = view.SensorPageAt(Page::Humidity);
      // The answer arrives through the event loop, which this macro keeps turning while it
      // compares again.
      QTRY_COMPARE_WITH_TIMEOUT(page->ControlText(humidity_ids::kVersion), version, 10000);
      QCOMPARE(view.ShownPage(), 1);
      QVERIFY(page->isVisible());
      QVERIFY(!frame.ToolBar()->Actions().Kind(TerminalKind::Th)->isEnabled());
      QCOMPARE(frame.Panes()->Status(), QString("Successful!"));
      const auto log = LogEntries(*view.LogView());
      QVERIFY(std::find(log.begin(), log.end(),
                        LogEntry{QString::fromUtf8("<当前设备版本号:") + version, kBlueColour}) !=
              log.end());
      session.Close();
    }

    simulator.terminate();
    QVERIFY(simulator.waitForFinished(5000));
    QVERIFY(!QFileInfo(link).isSymLink());  // the simulator tidies its link
    qunsetenv("TARNWICK_PORTS_DIR");
  }
};

TARNWICK_QTEST(EndToEndTest)
#include "e2e_sim_qtest.moc"
