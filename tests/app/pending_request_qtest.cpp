// A page's command awaits its answer: the watchdog ends an unanswered wait on the view's
// injected clock, a lost or closed port is said where the user looks, and the error strip in
// the status bar repeats the latest red line until the next action.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

#include "app/app_test_support.h"
#include "fonts.h"
#include "main_window.h"
#include "pages/angle_page.h"
#include "pages/humidity_page.h"
#include "port_settings_dialog.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "text_toolbar.h"
#include "widgets/message_area.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using std::chrono::milliseconds;

namespace {

QPushButton* Button(const QWidget& page, const char* text) {
  for (QPushButton* b : page.findChildren<QPushButton*>()) {
    if (b->text() == QString::fromUtf8(text)) return b;
  }
  return nullptr;
}

// The main window with its pacer stopped, on a clock the test sets.
struct Window {
  Session session;
  PtyCom pty{session};
  MainWindow frame{session};
  MainView& view = *frame.View();
  // Read by the receive thread too, when bytes arrive.
  std::atomic<milliseconds> now{milliseconds{100000}};

  Window() {
    frame.SetExitQuestion([](QWidget*) { return true; });
    view.Pacer().Stop();
    session.SetClock([this] { return now.load(); });
  }
  QString Status() const { return frame.Panes()->Status(); }
  QString Strip() const { return frame.Panes()->Errors()->Error(); }
  void At(milliseconds sinceStart) {
    now = milliseconds{100000} + sinceStart;
    view.Tick();
  }
  void PressRead() { Button(*view.TypedPage<HumidityPage>(), "Read")->click(); }
  std::vector<LogEntry> RedLines() const {
    std::vector<LogEntry> red;
    for (const LogEntry& e : LogEntries(*view.LogView())) {
      if (e.colour == kRedColour) red.push_back(e);
    }
    return red;
  }
};

// The reply of the humidity terminal to "Read" (B0 E2).
Bytes HumidityConfigReply() {
  return TerminalFrame(0xB0, 0xE2,
                       {0x00, 0x00, 0x30, 0x39, 0x75, 0xA0, 0x13, 0x09, 0x07, 0x05, 0x02, 0x00,
                        0x1E, 0xFF, 0x9C, 0x03, 0x89});
}

}  // namespace

class PendingRequestTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void watchdogEndsTheWaitAtTheLimit_data() {
    QTest::addColumn<int>("setting");  // 0: the default is kept
    QTest::addColumn<int>("limit");
    QTest::newRow("default 3 s") << 0 << 3000;
    QTest::newRow("set to 500 ms") << 500 << 500;
    QTest::newRow("set to 10 s") << 10000 << 10000;
    QTest::newRow("negative keeps the default") << -1 << 3000;
  }
  void watchdogEndsTheWaitAtTheLimit() {
    QFETCH(int, setting);
    QFETCH(int, limit);
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    if (setting != 0) w.view.SetReplyTimeout(milliseconds{setting});
    w.PressRead();
    QCOMPARE(w.Status(), QString("...."));
    QVERIFY(w.view.Request().Pending());

    w.At(milliseconds{limit - 10});
    QCOMPARE(w.Status(), QString("...."));
    QVERIFY(w.RedLines().empty());

    w.At(milliseconds{limit});
    QCOMPARE(w.Status(), QString::fromUtf8("无应答"));
    const auto red = w.RedLines();
    QCOMPARE(red.size(), std::size_t{1});
    QVERIFY2(red[0].text.contains(QString::fromUtf8("“Read”")) && red[0].text.contains("B0 E2"),
             qPrintable(red[0].text));
    QVERIFY2(red[0].text.contains(QString::number(limit / 1000.0) + QString::fromUtf8("秒")),
             qPrintable(red[0].text));
    QCOMPARE(w.Strip(), red[0].text.mid(1));

    w.At(milliseconds{limit * 5});  // once only
    QCOMPARE(w.RedLines().size(), std::size_t{1});
  }

  void onlyTheAnswerOfTheSameCommandEndsTheWait_data() {
    QTest::addColumn<Bytes>("frame");
    QTest::addColumn<bool>("answered");
    QTest::newRow("its reply") << HumidityConfigReply() << true;
    QTest::newRow("a reply it does not decode, same code") << TerminalFrame(0xB0, 0xE2, {}) << true;
    QTest::newRow("the version reply") << TerminalFrame(0xB0, 0xE3, TextPayload("V1")) << false;
    QTest::newRow("another terminal's reply") << TerminalFrame(0xB1, 0xE2, {}) << false;
    QTest::newRow("a report") << TerminalFrame(0xB0, 0x01, {0, 0, 0, 0, 0, 0}) << false;
  }
  void onlyTheAnswerOfTheSameCommandEndsTheWait() {
    QFETCH(Bytes, frame);
    QFETCH(bool, answered);
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.PressRead();
    Deliver(w.view, frame);  // the clock stands still meanwhile
    QCOMPARE(w.view.Request().Pending(), !answered);
    w.At(milliseconds{60000});
    QCOMPARE(w.RedLines().empty(), answered);
    QCOMPARE(w.Status() == QString::fromUtf8("无应答"), !answered);
  }

  // The pacer keeps ticking while a request waits, so the watchdog runs in the program too.
  void pacerTicksWhileARequestWaits() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    MainView view(session);
    QVERIFY(!view.Request().Pending());
    Button(*view.TypedPage<HumidityPage>(), "Read")->click();
    QVERIFY(view.Request().Pending());
    QVERIFY(view.Pacer().Ticking());
  }

  void lostPortEndsTheWaitAndSaysSo() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.PressRead();
    QVERIFY(w.pty.ReadMaster(11).size() == 11);  // the command went out
    w.pty.CloseMaster();                         // the cable is pulled
    QTRY_COMPARE_WITH_TIMEOUT(w.Status(), QString::fromUtf8("串口已断开"), 20000);
    QVERIFY(!w.session.IsOpen());
    QVERIFY(!w.view.Request().Pending());
    const auto red = w.RedLines();
    QVERIFY(std::any_of(red.begin(), red.end(), [](const LogEntry& e) {
      return e.text.contains(QString::fromUtf8("“Read”")) &&
             e.text.contains(QString::fromUtf8("串口已断开"));
    }));
    QVERIFY(!w.Strip().isEmpty());
    w.At(milliseconds{60000});  // no "无应答" after the loss was told
    QCOMPARE(w.Status(), QString::fromUtf8("串口已断开"));
  }

  // Closing the port by hand ends the wait at once, as the user's own doing rather than a fault.
  void portClosedByHandEndsTheWaitWithoutAnError() {
    Window w;
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.PressRead();
    QVERIFY(w.pty.ReadMaster(11).size() == 11);
    w.view.OnSerialSetup();
    w.view.PortSettings()->ToggleButton()->click();
    QVERIFY(!w.session.IsOpen());
    QVERIFY(!w.view.Request().Pending());
    QCOMPARE(w.Status(), QString::fromUtf8("串口已关闭"));
    QVERIFY(w.RedLines().empty());
    w.At(milliseconds{60000});  // no "无应答" afterwards
    QCOMPARE(w.Status(), QString::fromUtf8("串口已关闭"));
    w.view.PortSettings()->close();
  }

  void commandWithThePortClosedSaysSoAndSendsNothing() {
    Window w;
    QVERIFY(w.pty.Ok());  // present, not opened
    w.PressRead();
    QCOMPARE(w.Status(), QString::fromUtf8("串口未打开"));
    QVERIFY(!w.view.Request().Pending());
    const auto red = w.RedLines();
    QCOMPARE(red.size(), std::size_t{1});
    QVERIFY(red[0].text.contains(QString::fromUtf8("“Read”")));
    QVERIFY(red[0].text.contains(QString::fromUtf8("串口未打开")));
    QCOMPARE(w.Strip(), red[0].text.mid(1));
    QVERIFY(w.pty.MasterQuiet(30));
    w.At(milliseconds{60000});
    QCOMPARE(w.Status(), QString::fromUtf8("串口未打开"));
    QCOMPARE(w.RedLines().size(), std::size_t{1});
  }

  // "读版本" on the angle page shows no "...." of its own; its failure still shows.
  void failureShowsAlsoWithoutDots() {
    Window w;
    Button(*w.view.TypedPage<AnglePage>(), "读版本")->click();
    QCOMPARE(w.Status(), QString::fromUtf8("串口未打开"));
    QVERIFY(!w.Strip().isEmpty());
  }

  void toolbarCommandWithThePortClosedShowsInTheStrip() {
    Window w;
    w.frame.ToolBar()->Actions().Kind(TerminalKind::Th)->trigger();
    QCOMPARE(w.Strip(),
             QString::fromUtf8("串口未打开,请先在“串口”设置中打开设备串口,再选择传感器!"));
    QCOMPARE(w.view.ShownPage(), 0);
  }

  void stripClickShowsTheLogPageAndClears() {
    Window w;
    w.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.frame));
    QVERIFY(w.pty.Ok() && w.pty.OpenPort());
    w.frame.ToolBar()->Actions().Kind(TerminalKind::Th)->trigger();
    w.At(milliseconds{200});  // no answer to the probe: the page opens after 200 ms
    QCOMPARE(w.view.ShownPage(), 1);
    w.session.Close();
    w.PressRead();
    MessageArea* strip = w.frame.Panes()->Errors();
    QVERIFY(strip->isVisible());
    QTest::mouseClick(strip, Qt::LeftButton);
    QCOMPARE(w.view.ShownPage(), 0);
    QVERIFY(w.Strip().isEmpty());
    QCOMPARE(strip->text(), QString::fromUtf8(StatusPanes::kIdleText));
    QCOMPARE(w.frame.Panes()->PaneTexts().at(0), QString::fromUtf8(StatusPanes::kIdleText));
  }

  void stripClearsOnTheNextAction_data() {
    QTest::addColumn<int>("action");
    QTest::newRow("help") << 0;
    QTest::newRow("serial settings") << 1;
    QTest::newRow("a sensor page") << 2;
    QTest::newRow("a page's command that goes out") << 3;
  }
  void stripClearsOnTheNextAction() {
    QFETCH(int, action);
    Window w;
    w.PressRead();  // port closed
    QVERIFY(!w.Strip().isEmpty());
    const ToolbarActions& a = w.frame.ToolBar()->Actions();
    switch (action) {
      case 0:
        a.help->trigger();
        break;
      case 1:
        a.serialSetup->trigger();
        break;
      case 2:
        QVERIFY(w.pty.OpenPort());
        a.Kind(TerminalKind::Smoke)->trigger();
        break;
      case 3:
        QVERIFY(w.pty.OpenPort());
        w.PressRead();
        QCOMPARE(w.Status(), QString("...."));
        break;
    }
    QVERIFY(w.Strip().isEmpty());
  }

  // A red line from anywhere (here the session's lost-port line) reaches the strip.
  void everyRedLineReachesTheStrip() {
    Window w;
    w.view.Log(LogSeverity::Normal, "black");
    QVERIFY(w.Strip().isEmpty());
    w.view.Log(LogSeverity::Error, ">first");
    w.view.Log(LogSeverity::Error, ">second");
    QCOMPARE(w.Strip(), QString("second"));
  }
};

TARNWICK_QTEST(PendingRequestTest)
#include "pending_request_qtest.moc"
