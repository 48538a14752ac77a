// The view's sensor-page commands, the 10 ms tick and what received frames do, over a real
// pseudo-terminal. Time is the tick: the tests call it, the timer is stopped.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "fonts.h"
#include "link/framing.h"
#include "main_window.h"
#include "pages/sensor_page.h"
#include "port_settings_dialog.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "text_toolbar.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

const QString kPortNotOpen =
    QString::fromUtf8(">串口未打开,请先在“串口”设置中打开设备串口,再选择传感器!");
const QString kInitialising = QString::fromUtf8(">正在进行设备初始化.....");
const QString kConnecting = QString::fromUtf8(">尝试连接到设备.....");

// Returns the log entries from index `before` on, where `before` is the log's size taken earlier.
// The log must not have shrunk since then, or the start would lie past the end; an unchanged log
// gives an empty result.
std::vector<LogEntry> NewLines(const MainView& view, std::size_t before) {
  auto all = LogEntries(*view.LogView());
  return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

// The rows a page's list shows once the reports it has queued are in.
int Rows(const MainView& view, Page page) {
  RecordListModel& model = view.SensorPageAt(page)->Records()->Model();
  model.Flush();
  return model.rowCount();
}

}  // namespace

// The numbers compared with ShownPage() are 0 for the log, 1 humidity, 2 smoke, 3 angle, 4 level
// and 5 vibration. Each test builds its own session and view, so no page, log line or pending
// request carries over.
class ViewHandshakeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void sensorCommandWithPortClosedLogsOneRedLine() {
    ClockedSession session;
    MainView view(session);
    // With the timer running, ticks would also come in whenever a wait spins the event loop, and
    // exact counts such as 19 and then 1 would no longer hold.
    view.Pacer().Stop();
    const auto before = LogEntries(*view.LogView()).size();
    view.OnSensorPage(Page::Humidity);
    QVERIFY((NewLines(view, before) == std::vector<LogEntry>{{kPortNotOpen, kRedColour}}));
    // Forty ticks are twice the twenty a page change takes, so a change left pending by mistake
    // would show here.
    Tick(view, 40);
    QCOMPARE(view.ShownPage(), 0);
    QCOMPARE(view.ConnectPending(), false);
    // Pages shown without a probe say the same and change nothing else.
    view.OnSensorPage(Page::Vibration);
    QCOMPARE(NewLines(view, before).size(), std::size_t{2});
    Tick(view, 40);
    QCOMPARE(view.ShownPage(), 0);
  }

  // The page change is 200 ms on the session's clock, however many steps run meanwhile: the
  // doorbell's extra framing steps cannot shorten it, nor late ticks stretch it.
  void thePageChangeIsTimedByTheClockNotByCountedTicks() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    // Taken before the command, so that the 199 and 260 ms below count from the moment of the
    // request.
    const auto start = session.now.load();
    view.OnSensorPage(Page::Vibration);
    for (int i = 0; i < 50; ++i) view.Tick();  // fifty steps, no time
    QCOMPARE(view.ShownPage(), 0);
    // One millisecond short of the 200 ms: the page must still wait, although fifty-one steps have
    // run by then.
    session.now = start + std::chrono::milliseconds{199};
    view.Tick();
    QCOMPARE(view.ShownPage(), 0);
    session.now = start + std::chrono::milliseconds{260};  // one late tick
    view.Tick();
    QCOMPARE(view.ShownPage(), 5);
  }

  void probeSentAndPageShownOnTwentiethTick() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    // A leftover record, there so that the count of 0 after the command proves that asking for the
    // page empties its list.
    view.SensorPageAt(Page::Humidity)->InsertRecord({"old"});
    const auto before = LogEntries(*view.LogView()).size();

    view.OnSensorPage(Page::Humidity);
    const std::vector<LogEntry> expected = {{kInitialising, kBlackColour},
                                            {kConnecting, kBlackColour}};
    QVERIFY(NewLines(view, before) == expected);
    QCOMPARE(Rows(view, Page::Humidity), 0);
    // The probe is 0x5E, four address bytes of 0xFF, the kind 0xB0, the command 0xE3, a payload
    // length of 1, the payload 0x00, a checksum and 0x16. The checksum is the low byte of the sum
    // of all bytes before it: here the sum is 0x5EE, which gives 0xEE.
    QCOMPARE(pty.ReadMaster(11),
             (Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16}));
    // The requested page changes at once, while the shown page follows only when the pending
    // change falls due.
    QCOMPARE(view.RequestedPage(), 1);
    QCOMPARE(view.ConnectPending(), true);

    // Nineteen ticks of 10 ms make 190 ms, just short of the change; the twentieth reaches 200 ms.
    Tick(view, 19);
    QCOMPARE(view.ShownPage(), 0);
    Tick(view, 1);
    QCOMPARE(view.ShownPage(), 1);
    // The view itself is never shown, so isVisible() would be false for all its children.
    // isVisibleTo() tells which of them would appear if it were.
    QVERIFY(view.SensorPageAt(Page::Humidity)->isVisibleTo(&view));
    QVERIFY(!view.LogView()->isVisibleTo(&view));
    QCOMPARE(view.ConnectPending(), false);

    // Pressing it again on its own page does nothing.
    view.OnSensorPage(Page::Humidity);
    QVERIFY(pty.MasterQuiet(50));
    QCOMPARE(NewLines(view, before).size(), std::size_t{2});
  }

  void probeBytesPerKind_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<Bytes>("probe");
    // Only the kind byte and the checksum differ from the humidity probe: 0xB1 raises the sum by
    // one to 0xEF, 0xB2 by two to 0xF0.
    QTest::newRow("烟感") << int(Page::Smoke) << Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1,
                                                       0xE3, 0x01, 0x00, 0xEF, 0x16};
    QTest::newRow("倾角") << int(Page::Angle) << Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB2,
                                                       0xE3, 0x01, 0x00, 0xF0, 0x16};
  }
  void probeBytesPerKind() {
    QFETCH(int, page);
    QFETCH(Bytes, probe);
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(static_cast<Page>(page));
    QCOMPARE(pty.ReadMaster(11), probe);
  }

  void versionReplyEndsTheHandshake() {
    ClockedSession session;
    // A whole main window instead of a bare view, because the status pane and the toolbar are
    // checked as well.
    MainWindow frame(session);
    MainView& view = *frame.View();
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(Page::Humidity);
    QCOMPARE(pty.ReadMaster(11).size(), std::size_t{11});
    Tick(view, 20);
    QCOMPARE(view.ShownPage(), 1);
    // Counted after the page is shown, so the two lines logged by the command itself are left out.
    const auto before = LogEntries(*view.LogView()).size();

    // The terminal answers through the real line; a whole frame closes on the next tick.
    const Bytes reply = TerminalFrame(0xB0, 0xE3, TextPayload("TH-V2.31"));
    QVERIFY(pty.WriteMaster(reply));
    // The bytes come in through the event loop. Ticking before all of them are in the framing
    // buffer could find only part of the frame, and the single tick below would not be enough.
    QTRY_COMPARE(session.Framing().WriteIndex(), reply.size());
    Tick(view, 1);

    const std::vector<LogEntry> expected = {
        {QString::fromUtf8("<成功连接到设备...."), kBlueColour},
        {QString::fromUtf8("<当前设备版本号:TH-V2.31"), kBlueColour}};
    QVERIFY(NewLines(view, before) == expected);
    QCOMPARE(view.SensorPageAt(Page::Humidity)->ControlText(humidity_ids::kVersion),
             QString("TH-V2.31"));
    QCOMPARE(view.ShownPage(), 1);
    QCOMPARE(frame.Panes()->Status(), QString("Successful!"));
    // Once the handshake has succeeded, the action for the connected kind is disabled.
    QVERIFY(!frame.ToolBar()->Actions().Kind(TerminalKind::Th)->isEnabled());
  }

  // A terminal that answers at once is decoded before the 20th tick: its version goes to the
  // page that was asked for, and that page is shown.
  void promptVersionReplyFillsTheRequestedPage() {
    ClockedSession session;
    MainWindow frame(session);
    MainView& view = *frame.View();
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(Page::Smoke);
    QCOMPARE(pty.ReadMaster(11).size(), std::size_t{11});
    Tick(view, 3);
    QCOMPARE(view.ShownPage(), 0);
    Receive(session, TerminalFrame(0xB1, 0xE3, TextPayload("SMK-2.0")));
    Tick(view, 1);
    QCOMPARE(view.SensorPageAt(Page::Smoke)->ControlText(smoke_ids::kVersionOrSignal),
             QString("SMK-2.0"));
    QCOMPARE(view.ShownPage(), 2);
    QCOMPARE(view.ConnectPending(), false);
    QCOMPARE(frame.Panes()->Status(), QString("Successful!"));
    // Runs past the moment the timed change would have come, to show that the page stays as the
    // reply left it.
    Tick(view, 30);
    QCOMPARE(view.ShownPage(), 2);
  }

  void versionOfAnotherKindFillsTheVisiblePageThenSwitches() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(Page::Humidity);
    Tick(view, 20);
    QCOMPARE(view.ShownPage(), 1);
    // The humidity page is on show and nothing is pending when a frame of the smoke kind, 0xB1,
    // arrives. Its text goes to the page on show first and the switch to page 2 follows, so the
    // smoke page's own version field stays empty.
    Receive(session, TerminalFrame(0xB1, 0xE3, TextPayload("SMK-1.0")));
    Tick(view, 30);
    QCOMPARE(view.SensorPageAt(Page::Humidity)->ControlText(humidity_ids::kVersion),
             QString("SMK-1.0"));
    QCOMPARE(view.SensorPageAt(Page::Smoke)->ControlText(smoke_ids::kVersionOrSignal), QString());
    QCOMPARE(view.ShownPage(), 2);
  }

  void logCommandDuringAPendingProbeKeepsTheLogPage() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(Page::Smoke);
    Tick(view, 20);
    QCOMPARE(view.ShownPage(), 2);
    view.OnSensorPage(Page::Angle);  // probe pending for page 3
    // Five of the twenty ticks pass, so the change to page 3 is still pending when the log page is
    // asked for.
    Tick(view, 5);
    view.OnLogPage();
    QCOMPARE(view.ShownPage(), 0);
    QCOMPARE(view.RequestedPage(), 0);
    // Well past the due time of the angle page: the log command has withdrawn the pending change,
    // not merely covered it.
    Tick(view, 30);
    QCOMPARE(view.ShownPage(), 0);
    // The version reply decoded later still shows the probed page.
    Receive(session, TerminalFrame(0xB2, 0xE3, TextPayload("ANG-3")));
    Tick(view, 30);
    QCOMPARE(view.ShownPage(), 3);
  }

  void receivedFrameCancelsThePendingPageChange() {
    ClockedSession session;
    MainWindow frame(session);
    MainView& view = *frame.View();
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(Page::Level);
    QVERIFY(pty.MasterQuiet(50));  // nothing is sent for the collector
    QCOMPARE(view.ConnectPending(), true);
    // Five ticks before the page change is due.
    Tick(view, 15);
    // A report arrives before the timed page change is due.
    Receive(session, TerminalFrame(0xB3, 0x01, {0x00, 0x24, 0x01, 0xF4}));
    Tick(view, 1);
    QCOMPARE(view.ConnectPending(), false);
    QCOMPARE(Rows(view, Page::Level), 1);
    // The report has been listed but the page change is gone for good, and as no version reply
    // came, the toolbar action stays enabled for another try.
    Tick(view, 40);
    QCOMPARE(view.ShownPage(), 0);
    QVERIFY(frame.ToolBar()->Actions().Kind(TerminalKind::Level)->isEnabled());
    // It can be pressed again and then opens on the 20th tick.
    view.OnSensorPage(Page::Level);
    Tick(view, 20);
    QCOMPARE(view.ShownPage(), 4);
  }

  void alarmReportAddsRowAndIsAcknowledged() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    // Arrives while the log page is on show: the row goes into the hidden list.
    const Bytes alarm = {0x5E, 0x00, 0x00, 0x30, 0x39, 0xB0, 0x82, 0x06,
                         0x00, 0x24, 0xFF, 0x9C, 0x02, 0x58, 0x18, 0x16};
    QVERIFY(pty.WriteMaster(alarm));
    QTRY_COMPARE(session.Framing().WriteIndex(), alarm.size());
    Tick(view, 30);
    // The acknowledgement is six bytes: 0x5E, the four address bytes of the report repeated, and
    // 0x16.
    QCOMPARE(pty.ReadMaster(6), (Bytes{0x5E, 0x00, 0x00, 0x30, 0x39, 0x16}));
    RecordListModel& model = view.SensorPageAt(Page::Humidity)->Records()->Model();
    model.Flush();
    QCOMPARE(model.rowCount(), 1);
    const auto& row = model.Row(0);
    // Address bytes 00 00 30 39 are 0x3039, which is 12345, padded to eight digits.
    QCOMPARE(row[0], QString("00012345"));
    // The time of arrival differs on every run, so only its form is checked; a colon, not a point,
    // precedes the milliseconds.
    QVERIFY(
        QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}$)").match(row[1]).hasMatch());
    // The readings are 16-bit values in tenths, high byte first: 0x0024 is 36, shown as 3.6.
    QCOMPARE(row[2], QString("3.6v"));
    // The temperature is signed: 0xFF9C is -100, hence -10.0. Read as unsigned it would be 65436.
    QCOMPARE(row[3], QString::fromUtf8("-10.0℃"));
    QCOMPARE(row[4], QString("60.0RH"));
    QCOMPARE(row[5], QString::fromUtf8("温度报警"));
    QCOMPARE(view.ShownPage(), 0);

    // The next report is the new first row.
    Receive(session, TerminalFrame(0xB0, 0x01, {0x00, 0x24, 0x00, 0xFA, 0x03, 0xE8}));
    Tick(view, 30);
    model.Flush();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.Row(0)[3], QString::fromUtf8("25.0℃"));
    // The command byte selects this text: 0x01 is an ordinary report, while 0x82 above gave the
    // temperature alarm.
    QCOMPARE(model.Row(0)[5], QString::fromUtf8("正常上报"));
  }

  void clearRecordsFromTheContextMenu() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    view.resize(600, 400);
    // The other tests leave the view unshown; here a real window is needed to map positions to the
    // screen and open a menu over the list.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    view.OnSensorPage(Page::Smoke);
    Tick(view, 20);
    SensorPage* smoke = view.SensorPageAt(Page::Smoke);
    SensorPage* humidity = view.SensorPageAt(Page::Humidity);
    smoke->InsertRecord({"a"});
    smoke->InsertRecord({"b"});
    humidity->InsertRecord({"kept"});
    // Inserted records wait in a queue. Both lists are flushed now because the counts after the
    // clearing are read straight from the models.
    smoke->Records()->Model().Flush();
    humidity->Records()->Model().Flush();

    RecordList* list = smoke->Records();
    // Sent to the viewport, since a scroll area's viewport is the widget that receives such
    // events, with the position given both locally and on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            list->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list->viewport(), &event);
    QTRY_VERIFY(list->ContextMenu()->isVisible());
    QList<QAction*> items = list->ContextMenu()->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->text(), QString::fromUtf8("清除记录"));
    items[0]->trigger();
    // Triggering an action from code does not close its menu, so it is hidden by hand.
    list->ContextMenu()->hide();
    QCOMPARE(smoke->Records()->Model().rowCount(), 0);
    QCOMPARE(humidity->Records()->Model().rowCount(), 1);

    // The page's own menu, outside its list, has no such entry.
    for (QAction* action : smoke->actions()) QVERIFY(action->text() != items[0]->text());
  }

  void clearRecordsOnVibrationOrLogPageChangesNothing() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    // One record in each of the four pages that keep a list; all four must survive both calls to
    // OnClearRecords().
    for (int page = 1; page <= 4; ++page)
      view.SensorPageAt(static_cast<Page>(page))->InsertRecord({"x"});
    view.OnClearRecords();  // log page on show
    view.OnSensorPage(Page::Vibration);
    Tick(view, 20);
    QCOMPARE(view.ShownPage(), 5);
    view.OnClearRecords();
    for (int page = 1; page <= 4; ++page) QCOMPARE(Rows(view, static_cast<Page>(page)), 1);
  }

  void serialUpgradeOpensOnceAndTakesRepliesOnlyWhileVisible() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    QVERIFY(view.UpgradeDialog() == nullptr);
    // No port is opened here: the frame is handed to the session directly. Command 0xD5 from the
    // smoke kind creates the dialog, which does not exist before.
    Receive(session, TerminalFrame(0xB1, 0xD5, {0x00}));
    Tick(view, 30);
    SerialUpgradeDialog* fota = view.UpgradeDialog();
    QVERIFY(fota && fota->isVisible());
    QCOMPARE(fota->windowTitle(), QString("FOTA System"));

    QSignalSpy replies(fota, &SerialUpgradeDialog::replyReceived);
    // A reply to the dialog has its own ten-byte form, without the closing 0x16 of a terminal
    // frame. The signal carries the ninth byte, 0x42.
    const Bytes reply = {0x5E, 1, 2, 3, 4, 5, 6, 7, 0x42, 0x0A};
    Receive(session, reply);
    Tick(view, 30);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies[0][0].toInt(), 0x42);

    fota->close();  // hidden: its replies are dropped
    Receive(session, reply);
    Tick(view, 30);
    QCOMPARE(replies.size(), 1);

    Receive(session, TerminalFrame(0xB1, 0xD5, {0x00}));
    Tick(view, 30);
    // The same dialog object is shown again, so the signal spy and any other connection to it stay
    // valid.
    QCOMPARE(view.UpgradeDialog(), fota);
    QVERIFY(fota->isVisible());
  }

  void vanishedPortReturnsTheSettingsPageToOpen() {
    ClockedSession session;
    MainView view(session);
    view.Pacer().Stop();
    // The number is fixed because the port is picked by name in the box and looked for in the log
    // line.
    PtyCom pty(session, 203);
    QVERIFY(pty.Ok());
    view.OnSerialSetup();
    PortSettingsDialog* setup = view.PortSettings();
    setup->PortBox()->setCurrentText("COM203");
    // On a combo box that is not editable, setCurrentText() does nothing when no entry matches, so
    // this confirms that the port was listed.
    QCOMPARE(setup->PortBox()->currentText(), QString("COM203"));
    setup->ToggleButton()->click();
    QVERIFY(session.IsOpen());
    QCOMPARE(setup->ToggleButton()->text(), QString::fromUtf8("关闭"));
    const auto before = LogEntries(*view.LogView()).size();

    pty.CloseMaster();  // the other end hangs up
    // No tick is run after the hang-up, so the loss has to be noticed through the event loop,
    // which this wait keeps running.
    QTRY_COMPARE(setup->ToggleButton()->text(), QString::fromUtf8("打开"));
    QVERIFY(setup->PortBox()->isEnabled() && setup->RefreshButton()->isEnabled());
    QVERIFY(!session.IsOpen());
    auto lines = NewLines(view, before);
    // The loss is reported once, in a single red line that names the port.
    QCOMPARE(lines.size(), std::size_t{1});
    QCOMPARE(lines[0].colour, kRedColour);
    QVERIFY2(lines[0].text.contains("COM203"), qPrintable(lines[0].text));

    // Nothing more is sent: the commands find the port closed.
    view.OnSensorPage(Page::Humidity);
    QVERIFY(NewLines(view, before).back() == (LogEntry{kPortNotOpen, kRedColour}));
  }
};

TARNWICK_QTEST(ViewHandshakeTest)
#include "view_handshake_qtest.moc"
