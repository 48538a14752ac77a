// Placing the main window so that the whole of it, window manager's frame included, fits the
// screen's working area.
#include <QScreen>
#include <QTest>

#include "app/app_test_support.h"
#include "fonts.h"
#include "main_window.h"
#include "qt_test_registry.h"
#include "traffic_dock.h"
#include "window_placement.h"

using namespace tarnwick;

class WindowPlacementTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void frameFillsTheAreaCentredAcross_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");  // left, top, right, bottom
    QTest::addColumn<QRect>("client");
    QTest::newRow("no frame") << QRect(0, 0, 1280, 1000) << QMargins() << QRect(340, 0, 600, 1000);
    // openbox's default theme: a 1-pixel border and a title bar of about 20 pixels.
    QTest::newRow("title bar and borders")
        << QRect(0, 0, 1280, 1000) << QMargins(1, 21, 1, 5) << QRect(340, 21, 600, 974);
    QTest::newRow("panel on top") << QRect(0, 30, 1280, 970) << QMargins(1, 21, 1, 5)
                                  << QRect(340, 51, 600, 944);
    QTest::newRow("panel on the left")
        << QRect(48, 0, 1232, 1000) << QMargins(4, 28, 4, 4) << QRect(364, 28, 600, 968);
    QTest::newRow("second screen")
        << QRect(1920, 0, 1280, 1024) << QMargins(0, 24, 0, 0) << QRect(2260, 24, 600, 1000);
    QTest::newRow("narrower than the window")
        << QRect(0, 0, 500, 700) << QMargins(2, 20, 2, 2) << QRect(2, 20, 600, 678);
  }
  void frameFillsTheAreaCentredAcross() {
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);
    const QRect got = FitFrameInArea(area, frame, 600);
    QCOMPARE(got, client);
    const QRect outer = got.marginsAdded(frame);
    QCOMPARE(outer.top(), area.top());
    QCOMPARE(outer.bottom(), area.bottom());  // the status bar's bottom is on the screen
  }

  void mainWindowFitsItsScreen() {
    Session session;
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect area = frame.screen()->availableGeometry();
    QVERIFY(area.contains(frame.frameGeometry()));
    QCOMPARE(frame.width(), MainWindow::kWidth);
    // With its frame (drawn, or estimated where there is none) the window is as tall as the area.
    const QMargins margins = FrameMarginsOf(&frame);
    QCOMPARE(frame.height() + margins.top() + margins.bottom(), area.height());
  }

  void keptInTheArea_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("kept");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("inside: unchanged")
        << QRect(100, 100, 922, 466) << screen << QRect(100, 100, 922, 466);
    // The traffic monitor beside a main window centred on a 1280x800 screen: it ran off the
    // right edge.
    QTest::newRow("off the right edge")
        << QRect(489, 258, 922, 466) << screen << QRect(358, 258, 922, 466);
    QTest::newRow("off the right and the bottom of a 1280x1024 screen, panel on top")
        << QRect(489, 600, 922, 466) << QRect(0, 30, 1280, 994) << QRect(358, 558, 922, 466);
    QTest::newRow("off the bottom")
        << QRect(100, 600, 922, 466) << screen << QRect(100, 334, 922, 466);
    QTest::newRow("above and left of it")
        << QRect(-50, -10, 400, 300) << QRect(48, 30, 1232, 770) << QRect(48, 30, 400, 300);
    QTest::newRow("larger: shrunk to it")
        << QRect(300, 200, 922, 466) << QRect(0, 0, 800, 400) << QRect(0, 0, 800, 400);
    QTest::newRow("second screen")
        << QRect(2900, 300, 922, 466) << QRect(1920, 0, 1280, 1024) << QRect(2278, 300, 922, 466);
  }
  void keptInTheArea() {
    QFETCH(QRect, wanted);
    QFETCH(QRect, area);
    QFETCH(QRect, kept);
    QCOMPARE(KeepInArea(wanted, area), kept);
    QVERIFY(area.contains(kept));
  }

  // The offscreen screen is narrower than the monitor's 920 pixels: it is made to fit.
  void trafficMonitorOpensWhollyOnTheScreen() {
    Session session;
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    TrafficDock* dock = frame.Traffic();
    dock->Reveal();
    QVERIFY(QTest::qWaitForWindowExposed(dock));
    const QRect area = frame.screen()->availableGeometry();
    QVERIFY2(area.contains(dock->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(dock->frameGeometry().x())
                            .arg(dock->frameGeometry().y())
                            .arg(dock->frameGeometry().width())
                            .arg(dock->frameGeometry().height())));
    QVERIFY(dock->isFloating());
  }
};

TARNWICK_QTEST(WindowPlacementTest)
#include "window_placement_qtest.moc"
