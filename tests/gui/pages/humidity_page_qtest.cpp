// The temperature/humidity page: its controls and defaults, the frames its buttons send over a
// real pseudo-terminal, and what the view's decoded replies and reports do to it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/fake_sink.h"
#include "link/frame.h"
#include "main_window.h"
#include "page_widget_test_support.h"
#include "pages/humidity_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "status_panes.h"
#include "tick_pacer.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::humidity_ids;

namespace {

// Wraps a payload in this page's type byte, B0, as the expected frame. The framing adds ten bytes,
// so a Write payload of 17 makes 27. The payload must fit one frame, since the result is unwrapped
// without a check.
Bytes Frame(std::uint8_t code, const Bytes& payload) {
  return BuildFrame(0xB0, code, std::span<const std::uint8_t>(payload)).value();
}

}  // namespace

// Tests of sent bytes pair a Session with a PtyCom and read the master end; tests of replies and
// reports go through a MainView with its pacer stopped; two tests need the whole MainWindow, for
// its status pane and its title. The settings sandbox is the one thing all tests share:
// initTestCase fills it, and the guard tests rely on those values.
class HumidityPageTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  // Both guards are set before any page exists. They are read differently: "ABCD" goes out as the
  // four characters 41 42 43 44, while "12 34" goes out as the two bytes 12 and 34.
  void initTestCase() {
    InstallFonts();
    settings_.Set("guards/test", "ABCD");
    settings_.Set("guards/upgrade", "12 34");
  }

  // One row per edit field. The texts are compared as strings, so the "00" of the network address
  // and the "0" of the node address are distinct defaults, though both are sent as zero.
  void defaultsLabelsAndUnits_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("frequency") << ids::kFrequency << "发送频率:"
                               << "434";
    QTest::newRow("node address") << ids::kNodeAddress << "节点地址:"
                                  << "0";
    QTest::newRow("network address") << ids::kNetworkAddress << "网络地址:"
                                     << "00";
    QTest::newRow("collection time") << ids::kCollectionTime << "采集时间:"
                                     << "1";
    QTest::newRow("temperature alarm") << ids::kTemperatureAlarm << "温度报警:"
                                       << "60";
    QTest::newRow("humidity alarm") << ids::kHumidityAlarm << "湿度报警:"
                                    << "90";
    QTest::newRow("version") << ids::kVersion << "读取版本:"
                             << "";
  }
  void defaultsLabelsAndUnits() {
    QFETCH(int, id);
    QFETCH(QString, label);
    QFETCH(QString, text);
    FakeSink sink;
    HumidityPage page(sink);
    QLineEdit* edit = Edit(page, id);
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    // Goes from the field to its caption, so swapped captions fail even when every text is
    // present.
    QCOMPARE(LabelOf(page, edit), label);
  }

  // Covers what the table above leaves out: combos, check box, units, buttons and the record list.
  // The counts matter to the Write tests, which select entries by index.
  void combosCheckBoxButtonsAndList() {
    FakeSink sink;
    HumidityPage page(sink);
    QComboBox* breathing = Combo(page, ids::kBreathingTime);
    QComboBox* power = Combo(page, ids::kPower);
    QCOMPARE(breathing->currentText(), QString("32ms"));
    QCOMPARE(breathing->count(), 6);
    QCOMPARE(breathing->itemText(0), QString("2ms"));
    QCOMPARE(LabelOf(page, breathing), QString("呼吸时间:"));
    // "Level7" is the last of seven entries, index 6, and the default payload accordingly carries
    // power 06.
    QCOMPARE(power->currentText(), QString("Level7"));
    QCOMPARE(power->count(), 7);
    QCOMPARE(LabelOf(page, power), QString("发送功率:"));
    auto* addOne = qobject_cast<QCheckBox*>(page.Control(ids::kAddOne));
    QVERIFY(addOne && !addOne->isChecked());
    QCOMPARE(addOne->text(), QString("加1"));

    QStringList labels;
    for (QLabel* l : page.findChildren<QLabel*>()) labels << l->text();
    for (const char* unit : {"MHz", "ms", "db", "Min", "℃", "%RH"}) {
      QVERIFY2(labels.contains(QString::fromUtf8(unit)), unit);
    }
    QCOMPARE(page.findChild<QGroupBox*>()->title(), QString("RF_FREQUENCY"));

    const std::pair<const char*, int> buttons[] = {
        {"Write", ids::kWrite},        {"Read", ids::kRead},
        {"Excel", ids::kExcel},        {"读版本", ids::kReadVersion},
        {"重启设备", ids::kReboot},    {"进入升级", ids::kEnterUpgrade},
        {"测试功率", ids::kPowerTest}, {"测试温度", ids::kTemperatureTest}};
    for (const auto& [text, id] : buttons) {
      QPushButton* b = ButtonByText(page, QString::fromUtf8(text));
      QVERIFY2(b, text);
      QCOMPARE(b->objectName(), QString::number(id));
      // "进入升级" is the only button that starts disabled;
      // enterUpgradeStaysDisabledButWouldSendTheGuard relies on it.
      QCOMPARE(b->isEnabled(), id != ids::kEnterUpgrade);
    }
    QVERIFY(page.Records());
    QCOMPARE(page.Records()->Model().columnCount(), 6);
  }

  // The payload is 17 bytes, high byte first: node address in 0 to 3, frequency in 4 to 6,
  // breathing time in 7 and 8, network address in 9, power in 10, then two bytes each for
  // collection time, temperature alarm and humidity alarm. Both alarms are sent in tenths: 60
  // becomes 600, or 02 58, and 90 becomes 900, or 03 84.
  void writeSendsWhatTheControlsHold_data() {
    QTest::addColumn<QStringList>("texts");  // 1005, 1011, 1006, 1007, 1008, 1009
    QTest::addColumn<int>("breathing");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("payload");
    QTest::newRow("defaults") << QStringList{"434", "0", "00", "1", "60", "90"} << 4 << 6
                              << "00 00 00 00 6C 80 12 0C 08 00 06 00 01 02 58 03 84";
    // The temperature alarm is signed: -5 becomes -50 tenths, FF CE. The humidity alarm 85 becomes
    // 850, 03 52, while the collection time 30 is sent unscaled as 00 1E. Index 2 gives breathing
    // code 09 07 and power 02.
    QTest::newRow("worked example") << QStringList{"470", "12345678", "5", "30", "-5", "85"} << 2
                                    << 2 << "00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52";
    // Texts a reply leaves behind, and a minus sign after a blank.
    QTest::newRow("read back") << QStringList{"433.92", "-0000001", "44", "4464", " -5", "100"} << 5
                               << 0 << "FF FF FF FF 6C 7A F3 0C 07 2C 00 11 70 FF CE 03 E8";
    // Zero is accepted in every edit field, the frequency included, and "-0" is sent as plain
    // zero. The codes 07 07 and 06 come from the combos, not from the texts.
    QTest::newRow("zeros") << QStringList{"0", "0", "0", "0", "-0", "0"} << 0 << 6
                           << "00 00 00 00 00 00 00 07 07 00 06 00 00 00 00 00 00";
  }
  void writeSendsWhatTheControlsHold() {
    QFETCH(QStringList, texts);
    QFETCH(int, breathing);
    QFETCH(int, power);
    QFETCH(QString, payload);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    // Has to match the order of the texts column, since the loop pairs them by index.
    const int edits[] = {ids::kFrequency,      ids::kNodeAddress,      ids::kNetworkAddress,
                         ids::kCollectionTime, ids::kTemperatureAlarm, ids::kHumidityAlarm};
    for (int i = 0; i < 6; ++i) Edit(page, edits[i])->setText(texts[i]);
    Combo(page, ids::kBreathingTime)->setCurrentIndex(breathing);
    Combo(page, ids::kPower)->setCurrentIndex(power);
    QSignalSpy status(&page, &SensorPage::statusText);

    ButtonByText(page, "Write")->click();
    const Bytes expected = Frame(0xE1, Hex(payload));
    // Checks the expectation itself first: a row with a byte missing or too many fails here and
    // not as a puzzling mismatch on the line.
    QCOMPARE(expected.size(), std::size_t{27});
    QCOMPARE(pty.ReadMaster(expected.size()), expected);
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status[0][0].toString(), QString("...."));
  }

  // Holds the whole frame as literal bytes, independent of BuildFrame. Length 11 is the 17 payload
  // bytes in hex; the checksum F6 is the low byte of 0x7F6, the sum of all bytes before it.
  void defaultWriteFrameByteForByte() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    ButtonByText(page, "Write")->click();
    QCOMPARE(pty.ReadMaster(27),
             Hex("5E FF FF FF FF B0 E1 11 00 00 00 00 6C 80 12 0C 08 00 06 00 01 02 58 03 84 F6 "
                 "16"));
  }

  // Length and range are separate limits. The field takes ten digits, yet 9999999999 is above
  // 2147483647, the largest signed 32-bit value, so the range is checked only when Write is
  // pressed.
  void typedNodeAddressStopsAtTenDigits() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    QLineEdit* node = Edit(page, ids::kNodeAddress);
    node->clear();
    QTest::keyClicks(node, "99999x999999");  // a letter and one nine too many
    QCOMPARE(node->text(), QString("9999999999"));
    // Beyond the 32-bit range: refused with a message, not clamped to 7F FF FF FF.
    MessageRecorder messages;
    // The recorder goes in before the click, so that the warning lands in it.
    messages.Install(page.Message());
    ButtonByText(page, "Write")->click();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QString::fromUtf8("节点地址:")));
    QVERIFY(pty.MasterQuiet(30));
  }

  // Each button has its own code. Those without data send a single 00 with length 01; "测试功率" sends
  // the guard text instead, so its length is 04. Only "读版本" empties the version field.
  void commandsWithoutData_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("emptiesVersion");
    QTest::newRow("Read") << "Read"
                          << "5E FF FF FF FF B0 E2 01 00 ED 16" << false;
    QTest::newRow("读版本") << "读版本"
                            << "5E FF FF FF FF B0 E3 01 00 EE 16" << true;
    QTest::newRow("重启设备") << "重启设备"
                              << "5E FF FF FF FF B0 E4 01 00 EF 16" << false;
    QTest::newRow("测试温度") << "测试温度"
                              << "5E FF FF FF FF B0 E8 01 00 F3 16" << false;
    // The test guard text comes from the settings file ("ABCD").
    QTest::newRow("测试功率") << "测试功率"
                              << "5E FF FF FF FF B0 E6 04 41 42 43 44 FE 16" << false;
  }
  void commandsWithoutData() {
    QFETCH(QString, button);
    QFETCH(QString, frame);
    QFETCH(bool, emptiesVersion);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    Edit(page, ids::kVersion)->setText("V1.0");
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, button)->click();
    const Bytes expected = Hex(frame);
    // A row has to hold a complete frame, ending in 16; the read below takes its length from it.
    QCOMPARE(expected.back(), std::uint8_t{0x16});
    QCOMPARE(pty.ReadMaster(expected.size()), expected);
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(status.size(), 1);
    // Here "读版本" emits the dots like the other commands, unlike the button of that name on the
    // angle page.
    QCOMPARE(status[0][0].toString(), QString("...."));
    QCOMPARE(Edit(page, ids::kVersion)->text(), emptiesVersion ? QString() : QString("V1.0"));
  }

  // The handler works though its button is disabled. The click must send nothing; calling the slot
  // directly then sends code E5 with the two guard bytes, 12 bytes in all.
  void enterUpgradeStaysDisabledButWouldSendTheGuard() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    // The page is shown so that the simulated click goes to a visible button, and its being
    // disabled is what stops it.
    page.show();
    QPushButton* upgrade = ButtonByText(page, "进入升级");
    QTest::mouseClick(upgrade, Qt::LeftButton);
    QVERIFY(pty.MasterQuiet(30));
    page.OnEnterUpgrade();
    const Bytes frame = pty.ReadMaster(12);
    QCOMPARE(frame, Frame(0xE5, Hex("12 34")));  // the setting "12 34"
    QCOMPARE(frame.size(), std::size_t{12});
  }

  // A closed port changes only what reaches the line. Every command still emits its dots, and
  // "读版本" still empties the field.
  void portClosedSendsNothingYetShowsDots() {
    Session session;
    PtyCom pty(session);  // present but not opened
    QVERIFY(pty.Ok());
    HumidityPage page(session);
    Edit(page, ids::kVersion)->setText("V1.0");
    QSignalSpy status(&page, &SensorPage::statusText);
    // "读版本" is left out and comes after the loop, because the version must survive each of these
    // five. With it the signals add up to six.
    for (const char* text : {"Write", "Read", "重启设备", "测试功率", "测试温度"}) {
      ButtonByText(page, QString::fromUtf8(text))->click();
      QCOMPARE(Edit(page, ids::kVersion)->text(), QString("V1.0"));
    }
    ButtonByText(page, "读版本")->click();
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString());
    QCOMPARE(status.size(), 6);
    for (const QList<QVariant>& s : status) QCOMPARE(s[0].toString(), QString("...."));
    QVERIFY(pty.MasterQuiet(30));
  }

  // Follows the dots beyond the page's signal, up to the pane of the main window.
  void dotsReachTheStatusPane() {
    Session session;
    MainWindow frame(session);
    // Answers the exit question in code, so that no dialog waits for a user.
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.View()->Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    // Puts another text in first, so the dots found afterwards can only have come from the click.
    frame.Panes()->SetStatus("Successful!");
    ButtonByText(*frame.View()->Humidity(), "Read")->click();
    QCOMPARE(frame.Panes()->Status(), QString("...."));
  }

  // No port is opened here: the controls are checked first, so the warning appears without one.
  void warningIsTitledAsTheMainWindow() {
    Session session;
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    frame.View()->Pacer().Stop();
    HumidityPage& page = *frame.View()->Humidity();
    QString title;
    page.Message().SetHook([&title](const QString& t, const QString&) { title = t; });
    // Index -1 leaves the combo without a selection, the simplest way to have Write refused.
    Combo(page, ids::kBreathingTime)->setCurrentIndex(-1);
    ButtonByText(page, "Write")->click();
    QCOMPARE(title, QString::fromUtf8(MainWindow::kTitle));
  }

  // The page only emits a signal and leaves the export to whoever is connected. No command is
  // involved, so no dots appear either.
  void excelSendsNothingAndAsksForTheExport() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    QSignalSpy excel(&page, &HumidityPage::excelRequested);
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Excel")->click();
    QCOMPARE(excel.size(), 1);
    QCOMPARE(status.size(), 0);
    QVERIFY(pty.MasterQuiet(30));
  }

  // Each row spoils one control and leaves the others valid, so the field named in the message is
  // certain. The frequency 99999999 cannot be expressed in the three bytes the payload has for it.
  void refusedWriteWarnsAndSendsNothing_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("breathing");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("field");
    QTest::newRow("no breathing time") << "434" << -1 << 6 << "呼吸时间:";
    QTest::newRow("no power level") << "434" << 4 << -1 << "发送功率:";
    QTest::newRow("frequency without register") << "99999999" << 4 << 6 << "发送频率:";
  }
  void refusedWriteWarnsAndSendsNothing() {
    QFETCH(QString, frequency);
    QFETCH(int, breathing);
    QFETCH(int, power);
    QFETCH(QString, field);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage page(session);
    MessageRecorder messages;
    messages.Install(page.Message());
    Edit(page, ids::kFrequency)->setText(frequency);
    Combo(page, ids::kBreathingTime)->setCurrentIndex(breathing);
    Combo(page, ids::kPower)->setCurrentIndex(power);
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Write")->click();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(field), qPrintable(messages.texts[0]));
    // focusWidget() gives the child that last took the focus even when the page is not shown, so
    // no active window is needed.
    QCOMPARE(LabelOf(page, page.focusWidget()), field);  // the cursor waits in that field
    QVERIFY(pty.MasterQuiet(50));
    // The dots belong to commands that passed the checks; a refused Write leaves the status alone.
    QCOMPARE(status.size(), 0);
  }

  // The reply mirrors the Write payload, so its numbers go through the reverse steps. The version
  // and the "加1" box are set beforehand to values a careless fill would overwrite.
  void configurationReplyFillsItsControlsOnly() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    HumidityPage& page = *view.Humidity();
    Edit(page, ids::kVersion)->setText("V1.0");
    qobject_cast<QCheckBox*>(page.Control(ids::kAddOne))->setChecked(true);
    QSignalSpy status(&view, &MainView::statusText);

    // Traced: 00 00 30 39 is 12345; 75 A0 13 is 470.50; 09 07 selects "8ms"; power 02 selects
    // "Level3", the codes counting from zero; 00 1E is 30; FF 9C is -100 tenths, so -10.
    Deliver(view,
            TerminalFrame(0xB0, 0xE2, Hex("00 00 30 39 75 A0 13 09 07 05 02 00 1E FF 9C 03 89")));
    QCOMPARE(Edit(page, ids::kNodeAddress)->text(), QString("00012345"));
    QCOMPARE(Edit(page, ids::kFrequency)->text(), QString("470.50"));
    QCOMPARE(Combo(page, ids::kBreathingTime)->currentText(), QString("8ms"));
    QCOMPARE(Edit(page, ids::kNetworkAddress)->text(), QString("5"));
    QCOMPARE(Combo(page, ids::kPower)->currentText(), QString("Level3"));
    QCOMPARE(Edit(page, ids::kCollectionTime)->text(), QString("30"));
    QCOMPARE(Edit(page, ids::kTemperatureAlarm)->text(), QString("-10"));
    // The reply holds 03 89, which is 905 tenths. The field shows whole units, and the half is
    // dropped, not rounded up.
    QCOMPARE(Edit(page, ids::kHumidityAlarm)->text(), QString("90"));
    // Not in the reply.
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString("V1.0"));
    QVERIFY(page.IsChecked(ids::kAddOne));
    QCOMPARE(status.last()[0].toString(), QString("Successful!"));
  }

  // A code without an entry must not turn into some neighbouring level. Power codes run from 00
  // for "Level1" to 06 for "Level7", so 07 clears the selection, and Write then asks for a choice
  // instead of sending a guess.
  void replyOutsideTheListsIsRefusedAtTheNextWrite() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage& page = *view.Humidity();
    MessageRecorder messages;
    messages.Install(page.Message());
    // Power level 7 is past "Level7": the combo is left without a selection.
    Deliver(view,
            TerminalFrame(0xB0, 0xE2, Hex("00 00 00 01 6C 80 12 0C 08 00 07 00 01 02 58 03 84")));
    QCOMPARE(Combo(page, ids::kPower)->currentIndex(), -1);
    ButtonByText(page, "Write")->click();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QString::fromUtf8("发送功率:")));
    QVERIFY(pty.MasterQuiet(50));
  }

  // The address counts as a signed 32-bit number and is shown with at least eight digits. After 9
  // comes 10, sent as 0A; after 2147483647 the count wraps to -2147483648, sent as 80 00 00 00.
  void addOneKeepsTheWholeNextAddress_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("sent");
    QTest::newRow("9") << "00000009"
                       << "00000010"
                       << "00 00 00 0A";
    // Eleven characters, more than can be typed: the field keeps them all.
    QTest::newRow("wraps") << "2147483647"
                           << "-2147483648"
                           << "80 00 00 00";
  }
  void addOneKeepsTheWholeNextAddress() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, sent);
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    HumidityPage& page = *view.Humidity();
    qobject_cast<QCheckBox*>(page.Control(ids::kAddOne))->setChecked(true);
    Edit(page, ids::kNodeAddress)->setText(before);
    // The reply to a Write, code E1, is what advances the address, and only with "加1" checked. No
    // Write has gone out before it here; the reply alone is enough.
    Deliver(view, TerminalFrame(0xB0, 0xE1, Hex("00")));
    QCOMPARE(Edit(page, ids::kNodeAddress)->text(), after);
    ButtonByText(page, "Write")->click();
    const Bytes frame = pty.ReadMaster(27);
    // The payload starts at byte 8, after 5E, four address bytes, type, code and length. Its first
    // four bytes are the node address.
    QCOMPARE(Bytes(frame.begin() + 8, frame.begin() + 12), Hex(sent));
  }

  // Reports are stored on their own page without bringing it to the front, whereas the version
  // reply sent first does switch pages.
  void reportsGoToTheTopWhileAnotherPageIsShown() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    Deliver(view, TerminalFrame(0xB1, 0xE3, TextPayload("SMK-1")));  // shows the smoke page
    QCOMPARE(view.ShownPage(), 2);
    RecordListModel& model = view.Humidity()->Records()->Model();

    // A normal report, code 01: 00 24 is 3.6v, 00 FA is 250 tenths or 25.0℃, 03 E8 is 1000 tenths
    // or 100.0RH.
    Deliver(view, TerminalFrame(0xB0, 0x01, Hex("00 24 00 FA 03 E8")));
    // A temperature alarm, code 82, written out in full with its sender 00 00 30 39. FF 9C is -100
    // tenths or -10.0℃, and 02 58 is 60.0RH. The checksum 18 is the low byte of 0x418.
    Deliver(view, Hex("5E 00 00 30 39 B0 82 06 00 24 FF 9C 02 58 18 16"));
    model.Flush();
    QCOMPARE(model.rowCount(), 2);
    // The alarm came second and stands in row 0: new records go to the top.
    QCOMPARE(RowWithoutTime(model, 0),
             (std::vector<QString>{"00012345", "3.6v", "-10.0℃", "60.0RH", "温度报警"}));
    QCOMPARE(RowWithoutTime(model, 1),
             (std::vector<QString>{"00012345", "3.6v", "25.0℃", "100.0RH", "正常上报"}));
    // The time is checked by its form alone, since its value depends on when the test runs.
    // Milliseconds follow a colon, not a point.
    QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3}$)")
                .match(model.Row(0)[1])
                .hasMatch());
    // The alarm is acknowledged; the normal report is not.
    QCOMPARE(pty.ReadMaster(6), Hex("5E 00 00 30 39 16"));
    // After the six acknowledgement bytes the line must stay silent; an answer to the normal
    // report would show up here.
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(view.ShownPage(), 2);
  }

  // Gives the humidity and the smoke page one record each, so that clearing the wrong list, or
  // both, is noticed.
  void clearRecordsEmptiesTheShownPageOnly() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    Deliver(view, TerminalFrame(0xB0, 0xE3, TextPayload("TH-1")));  // shows this page
    Deliver(view, TerminalFrame(0xB0, 0x01, Hex("00 24 00 FA 03 E8")));
    Deliver(view, TerminalFrame(0xB1, 0x01, Hex("00 24")));
    SensorPage* smoke = view.SensorPageAt(Page::Smoke);
    // Both models are flushed before the count, so that neither record is still pending when the
    // menu clears the list.
    view.Humidity()->Records()->Model().Flush();
    smoke->Records()->Model().Flush();
    QCOMPARE(view.Humidity()->Records()->Model().rowCount(), 1);

    QMenu* menu = view.Humidity()->Records()->ContextMenu();
    menu->actions().first()->trigger();  // "清除记录"
    QCOMPARE(view.Humidity()->Records()->Model().rowCount(), 0);
    QCOMPARE(smoke->Records()->Model().rowCount(), 1);
  }
};

// Stays after the class, together with the .moc include below, which holds the meta-object code Qt
// Test needs to find the slots.
TARNWICK_QTEST(HumidityPageTest)
#include "humidity_page_qtest.moc"
