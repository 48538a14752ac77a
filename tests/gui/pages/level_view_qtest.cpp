// The liquid-level page inside the view: configuration and version replies and level reports
// landing through the view's framing, "清除记录", the NB upgrade dialog, and the page's layout
// in the 600-pixel main window.
#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "dialogs/nb_upgrade_dialog.h"
#include "fonts.h"
#include "level_fixture.h"
#include "qt_test_registry.h"
#include "widgets/record_list.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace id = tarnwick::level_ids;

class LevelViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void fotaOpensTheNbUpgradeDialog() {
    Fixture f;
    QVERIFY(f.Open());
    QVERIFY(!f.page.UpgradeDialog());
    Click(f.page, id::kNbFota);
    NbUpgradeDialog* dialog = f.page.UpgradeDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), U("nb无线采集器升级"));
    QVERIFY(f.page.NbUpgradeVisible());
    QVERIFY(f.pty.MasterQuiet(50));
    QCOMPARE(f.status.size(), 0);
    // It is a window of its own, and none of its controls are the page's.
    QVERIFY(dialog->isWindow());
    QVERIFY(!f.page.isAncestorOf(dialog));

    dialog->hide();
    QVERIFY(!f.page.NbUpgradeVisible());
    Click(f.page, id::kNbFota);
    QCOMPARE(f.page.UpgradeDialog(), dialog);
    QVERIFY(dialog->isVisible());
    // Its replies reach it only through the page; the placeholder takes them quietly.
    emit f.session.nbUpgradeReply(Bytes{0xFA, 0x01, 0x0D}, 0x01);
    QVERIFY(f.pty.MasterQuiet(50));
  }

  // A LoRa configuration reply fills the LoRa controls it carries and leaves the NB area alone.
  void loraConfigurationReply() {
    Fixture f;
    Bytes p = {0xFF, 0xFF, 0xFF, 0xFF, 0x75, 0xA0, 0x13, 0x09, 0x07, 0x2A, 0x00,  // radio block
               0x05, 0xA0, 0x01, 0x03, 0xAA, 0xBB, 0x0C};
    p.resize(15 + 32, 0x00);
    p.insert(p.end(), {0x01, 0x2C, 0x07, 0x02});
    const std::vector<std::pair<int, QString>> nbBefore = {
        {id::kNbDeviceAddress, "77"}, {id::kNbPeriod, "9"},         {id::kNbPowerOnTime, "8"},
        {id::kNbRemotePort, "1234"},  {id::kNbSensorCommand, "AB"}, {id::kNbVersion, "NB"},
        {id::kVersion, "LV"}};
    for (const auto& [control, text] : nbBefore) f.page.SetControlText(control, text);
    f.Combo(id::kNbLineSpeed)->setCurrentIndex(1);
    f.Arrive(0xE2, p);

    const std::pair<int, const char*> shown[] = {{id::kDeviceAddress, "-0000001"},
                                                 {id::kFrequency, "470.50"},
                                                 {id::kBreathingTime, "8ms"},
                                                 {id::kNetworkAddress, "42"},
                                                 {id::kPower, "Level1"},
                                                 {id::kPeriod, "1440"},
                                                 {id::kDeviceModel, "MX-40kq20V3TNP2L4Q8"},
                                                 {id::kSensorCommand, "AA BB 0C "},
                                                 {id::kPowerOnTime, "300"},
                                                 {id::kLineSpeed, "115200"},
                                                 {id::kLineParity, "ODD"}};
    for (const auto& [control, text] : shown) QCOMPARE(Shown(f.page, control), U(text));
    for (const auto& [control, text] : nbBefore) QCOMPARE(f.page.ControlText(control), text);
    QCOMPARE(f.Combo(id::kNbLineSpeed)->currentIndex(), 1);
    QCOMPARE(f.LastStatus(), QString("Successful!"));

    // Written back unchanged, the reply's texts make the same bytes (the frequency ~1 kHz up).
    QVERIFY(f.Open());
    Click(f.page, id::kWrite);
    QCOMPARE(PayloadOf(ReadFrame(f.pty)),
             (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x75, 0xA0, 0x13, 0x09, 0x07, 0x2A, 0x00,
                    0x05, 0xA0, 0x01, 0x03, 0xAA, 0xBB, 0x0C, 0x01, 0x2C, 0x07, 0x02}));
  }

  // An NB configuration reply (16-bit fields least significant byte first) fills the NB area.
  void nbConfigurationReply() {
    Fixture f;
    Bytes p = {0x00, 0x00, 0x30, 0x39, 10, 1, 2, 3, 0x0A, 0x1A, 0x01, 0x00, 0x01, 0x08};
    p.insert(p.end(), kDefaultCommand.begin(), kDefaultCommand.end());
    p.resize(14 + 32, 0x00);
    p.insert(p.end(), {0x2C, 0x01, 0x00, 0x01});
    const std::vector<std::pair<int, QString>> loraBefore = {
        {id::kDeviceAddress, "5"},  {id::kFrequency, "433"}, {id::kPeriod, "7"},
        {id::kSensorCommand, "01"}, {id::kPowerOnTime, "9"}, {id::kVersion, "LV"}};
    for (const auto& [control, text] : loraBefore) f.page.SetControlText(control, text);
    f.Arrive(0xD2, p);

    const std::pair<int, const char*> shown[] = {{id::kNbDeviceAddress, "12345"},
                                                 {id::kNbServerIp, "10.1.2.3"},
                                                 {id::kNbRemotePort, "6666"},
                                                 {id::kNbPeriod, "1"},
                                                 {id::kNbDeviceModel, "MX-40kq20V3TNP2L4Q8"},
                                                 {id::kNbSensorCommand, "01 03 00 04 00 01 C5 CB "},
                                                 {id::kNbPowerOnTime, "300"},
                                                 {id::kNbLineSpeed, "1200"},
                                                 {id::kNbLineParity, "EVEN"}};
    for (const auto& [control, text] : shown) QCOMPARE(Shown(f.page, control), U(text));
    for (const auto& [control, text] : loraBefore) QCOMPARE(f.page.ControlText(control), text);
    QCOMPARE(f.LastStatus(), QString("Successful!"));
  }

  void versionRepliesFillTheirOwnBox() {
    Fixture f;
    f.Arrive(0xE3, TextPayload("LV-3.2"));
    f.Arrive(0xD3, TextPayload("NB-1.1"));
    QCOMPARE(f.page.ControlText(id::kVersion), QString("LV-3.2"));
    QCOMPARE(f.page.ControlText(id::kNbVersion), QString("NB-1.1"));
  }

  // Reports land at the top of the list while another page is on show.
  void levelReportsWhileAnotherPageIsShown() {
    Fixture f;
    QCOMPARE(f.view.ShownPage(), 0);
    f.Arrive(0x01, {0x00, 0x24, 0xFF, 0xFF});
    f.Arrive(0x01, {0x00, 0x1E, 0x00, 0x01});
    RecordListModel& model = f.page.Records()->Model();
    model.Flush();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.Row(0)[0], QString("00012345"));
    QCOMPARE(model.Row(0)[2], QString("3.0v"));
    QCOMPARE(model.Row(0)[3], QString("0.001m"));
    QCOMPARE(model.Row(0)[4], U("正常上报"));
    QCOMPARE(model.Row(1)[3], QString("65.535m"));
    QCOMPARE(f.view.ShownPage(), 0);
  }

  // "清除记录" from the liquid-level list empties that list only, and only while it is shown.
  void clearRecordsOnTheShownPage() {
    Fixture f;
    QVERIFY(f.Open());
    SensorPage* humidity = f.view.SensorPageAt(Page::Humidity);
    humidity->InsertRecord({"kept"});
    f.page.InsertRecord({"a"});
    humidity->Records()->Model().Flush();
    f.page.Records()->Model().Flush();
    QAction* clear = f.page.Records()->ContextMenu()->actions().at(0);
    QCOMPARE(clear->text(), U("清除记录"));
    clear->trigger();  // the log page is on show
    QCOMPARE(f.page.Records()->Model().rowCount(), 1);

    f.view.OnSensorPage(Page::Level);  // "采集器": no probe, shown on the 20th tick
    QVERIFY(f.pty.MasterQuiet(50));
    Tick(f.view, 20);
    QCOMPARE(f.view.ShownPage(), 4);
    f.page.InsertRecord({"b"});  // still queued: the clear drops it with the shown row
    clear->trigger();
    QCOMPARE(f.page.Records()->Model().rowCount(), 0);
    QCOMPARE(humidity->Records()->Model().rowCount(), 1);
  }

  // In the 600-pixel main window every text shows whole, nothing scrolls sideways, and the
  // record list keeps a usable height below the two areas.
  void layoutFitsTheToolsWidth() {
    TempSettings settings;
    ClockedSession session;
    PageWindow s(session, Page::Level);
    s.view.Pacer().Stop();
    QVERIFY(QTest::qWaitForWindowExposed(&s.frame));
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    s.view.OnSensorPage(Page::Level);
    Tick(s.view, 20);
    QCOMPARE(s.view.ShownPage(), 4);
    for (const Bytes& report : {Bytes{0x00, 0x24, 0x04, 0xD2}, Bytes{0x00, 0x23, 0x04, 0xE1}}) {
      Receive(session, TerminalFrame(0xB3, 0x01, report));
      Tick(s.view, 30);
    }
    QApplication::processEvents();
    QCOMPARE(s.frame.width(), 600);
    QCOMPARE(ClippedTexts(s.page), QStringList());
    auto* scroll = s.page.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(s.page.Records()->height() >= 150);
    SaveScreenshot(s.frame, "screenshot-level.png");
  }
};

TARNWICK_QTEST(LevelViewTest)
#include "level_view_qtest.moc"
