// The smoke page: its two areas and defaults, the frames its buttons send over a real
// pseudo-terminal, and what the view's decoded replies and reports do to it.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "fonts.h"
#include "gui/fake_sink.h"
#include "link/frame.h"
#include "page_widget_test_support.h"
#include "pages/smoke_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "tick_pacer.h"
#include "widgets/ip_address_edit.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::smoke_ids;

namespace {

// Wraps a payload in a complete frame for terminal type 0xB1, the one this page talks to.
Bytes Frame(std::uint8_t code, const Bytes& payload) {
  return BuildFrame(0xB1, code, std::span<const std::uint8_t>(payload)).value();
}

// The cast gives null when the control is missing or of another kind, and the callers use the
// result without a check.
IpAddressEdit* Server(const SensorPage& page) {
  return qobject_cast<IpAddressEdit*>(page.Control(ids::kNbServerIp));
}

// The LoRa area's controls and the NB area's, as texts, to see which side a reply touched.
QStringList LoraState(const SensorPage& page) {
  // The tests compare this with literal lists, so the order is part of the contract: frequency,
  // breathing time, node address, network address, power, collection frequency. A combo without a
  // selection shows up as an empty string.
  return {Edit(page, ids::kFrequency)->text(),
          Combo(page, ids::kBreathingTime)->currentText(),
          Edit(page, ids::kNodeAddress)->text(),
          Edit(page, ids::kNetworkAddress)->text(),
          Combo(page, ids::kPower)->currentText(),
          Combo(page, ids::kCollectionFrequency)->currentText()};
}
QStringList NbState(const SensorPage& page) {
  // Device address, server and port, in that order.
  return {Edit(page, ids::kNbDeviceAddress)->text(), Server(page)->Text(),
          Edit(page, ids::kNbRemotePort)->text()};
}

}  // namespace

class SmokePageTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  // Runs once, before any page is built, because a new page takes its server address from the
  // settings. combosServerButtonsAndAreas expects this same 10.1.2.3.
  void initTestCase() {
    InstallFonts();
    settings_.Set("nb/smoke_server", "10.1.2.3");
  }

  // What a fresh page shows before any reply. These texts also feed the "defaults" row of the LoRa
  // write test, where "434", "0" and "00" turn into bytes.
  void defaultsAndLabels_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("frequency") << ids::kFrequency << "发送频率:"
                               << "434";
    QTest::newRow("node address") << ids::kNodeAddress << "节点地址:"
                                  << "0";
    QTest::newRow("network address") << ids::kNetworkAddress << "网络地址:"
                                     << "00";
    QTest::newRow("NB device address") << ids::kNbDeviceAddress << "设备地址:"
                                       << "0000";
    QTest::newRow("remote port") << ids::kNbRemotePort << "远程端口:"
                                 << "6666";
    QTest::newRow("version or signal") << ids::kVersionOrSignal << "版本/场强:"
                                       << "";
  }
  void defaultsAndLabels() {
    QFETCH(int, id);
    QFETCH(QString, label);
    QFETCH(QString, text);
    FakeSink sink;
    SmokePage page(sink);
    QLineEdit* edit = Edit(page, id);
    // Stops here if the id names no edit, since the next line would use a null pointer.
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    QCOMPARE(LabelOf(page, edit), label);
  }

  void combosServerButtonsAndAreas() {
    FakeSink sink;
    SmokePage page(sink);
    QCOMPARE(LoraState(page), (QStringList{"434", "32ms", "0", "00", "Level7", "3s"}));
    QComboBox* frequency = Combo(page, ids::kCollectionFrequency);
    QCOMPARE(frequency->count(), 3);
    QCOMPARE(frequency->itemText(2), QString("15s"));
    QCOMPARE(LabelOf(page, frequency), QString("采集频率:"));
    QCOMPARE(LabelOf(page, Server(page)), QString("ip:"));
    QCOMPARE(Server(page)->Text(), QString("10.1.2.3"));  // from the settings file

    QStringList titles;
    for (QGroupBox* g : page.findChildren<QGroupBox*>()) titles << g->title();
    // findChildren gives the boxes in the order of the object tree; sorting frees the comparison
    // from it.
    titles.sort();
    QCOMPARE(titles, (QStringList{"Lora配置区域:", "NB配置区域:"}));

    // The number picks among buttons with the same text: for Write and Read, 0 is the LoRa one and
    // 1 the NB one. The other texts occur once and use 0. The object name then proves that the
    // right button was found.
    const std::tuple<const char*, int, int> buttons[] = {
        {"Write", 0, ids::kLoraWrite},        {"Read", 0, ids::kLoraRead},
        {"Write", 1, ids::kNbWrite},          {"Read", 1, ids::kNbRead},
        {"读rf版本", 0, ids::kReadRfVersion}, {"读nb版本", 0, ids::kReadNbVersion},
        {"读nb场强", 0, ids::kReadNbSignal},  {"NB FOTA", 0, ids::kNbFota},
        {"NB Reboot", 0, ids::kNbReboot}};
    for (const auto& [text, nth, id] : buttons) {
      QPushButton* b = ButtonByText(page, QString::fromUtf8(text), nth);
      QVERIFY2(b, text);
      QCOMPARE(b->objectName(), QString::number(id));
    }
    // Each Write and Read sits in its own area.
    const std::pair<int, const char*> areas[] = {{ids::kLoraWrite, "Lora配置区域:"},
                                                 {ids::kLoraRead, "Lora配置区域:"},
                                                 {ids::kNbWrite, "NB配置区域:"},
                                                 {ids::kNbRead, "NB配置区域:"}};
    for (const auto& [id, title] : areas) {
      // The parent widget is checked, not the position, so these buttons have to be direct
      // children of their group box.
      auto* area = qobject_cast<QGroupBox*>(page.Control(id)->parentWidget());
      QVERIFY(area);
      QCOMPARE(area->title(), QString::fromUtf8(title));
    }
    QCOMPARE(page.Records()->Model().columnCount(), 4);
  }

  // Walks Qt's focus chain from the frequency edit and notes the names of the widgets that Tab can
  // reach. The chain is a ring, so the walk ends after 23 names, or after 200 steps if fewer turn
  // up.
  void tabFollowsTheAreasInReadingOrder() {
    FakeSink sink;
    SmokePage page(sink);
    QStringList order;
    QWidget* w = page.Control(ids::kFrequency);
    for (int i = 0; i < 200 && order.size() < 23; ++i, w = w->nextInFocusChain()) {
      // Leaves out the page itself, widgets outside it, and children such as labels that take no
      // Tab focus. The address editor shows up as its four inner edits, field0 to field3.
      if (page.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) order << w->objectName();
    }
    QCOMPARE(order,
             (QStringList{"1005", "1000",   "1011",   "1006",   "1002",   "1013", "1003", "1004",
                          "1008", "field0", "field1", "field2", "field3", "1009", "1018", "1019",
                          "1014", "1016",   "1007",   "1012",   "1017",   "1020", "1010"}));
  }

  // The payload has 12 bytes: node address (4), frequency (3), breathing time (2), then network
  // address, power and collection frequency with one each. In the worked example node 12345678 is
  // 00 BC 61 4E, network 5 is 05, and power entry 2 is 02.
  void loraWriteSendsWhatTheControlsHold_data() {
    QTest::addColumn<QStringList>("texts");   // 1005, 1011, 1006
    QTest::addColumn<QList<int>>("entries");  // 1000, 1002, 1013
    QTest::addColumn<QString>("payload");
    QTest::newRow("defaults") << QStringList{"434", "0", "00"} << QList<int>{4, 6, 0}
                              << "00 00 00 00 6C 80 12 0C 08 00 06 00";
    QTest::newRow("worked example") << QStringList{"470", "12345678", "5"} << QList<int>{2, 2, 2}
                                    << "00 BC 61 4E 75 80 13 09 07 05 02 05";
    // The collection frequency is sent as a code, not as its index: entries 0, 1 and 2 become 00,
    // 03 and 05. The network address is decimal text, so "44" goes out as 2C. The frequency may
    // have decimals, as a reply can leave them in the edit.
    QTest::newRow("9s, read-back frequency")
        << QStringList{"433.92", "7", "44"} << QList<int>{0, 0, 1}
        << "00 00 00 07 6C 7A F3 07 07 2C 00 03";
  }
  // Fills the controls, presses the LoRa Write and compares what arrives at the other end of the
  // pseudo-terminal.
  void loraWriteSendsWhatTheControlsHold() {
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, entries);
    QFETCH(QString, payload);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    SmokePage page(session);
    Edit(page, ids::kFrequency)->setText(texts[0]);
    Edit(page, ids::kNodeAddress)->setText(texts[1]);
    Edit(page, ids::kNetworkAddress)->setText(texts[2]);
    Combo(page, ids::kBreathingTime)->setCurrentIndex(entries[0]);
    Combo(page, ids::kPower)->setCurrentIndex(entries[1]);
    Combo(page, ids::kCollectionFrequency)->setCurrentIndex(entries[2]);
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Write", 0)->click();
    // The frame around the payload comes from BuildFrame, so this test is about the payload;
    // defaultLoraFrameByteForByte pins the frame itself.
    const Bytes expected = Frame(0xE1, Hex(payload));
    // 12 payload bytes plus 10 around them: start, four address bytes, type, command, length,
    // checksum and end.
    QCOMPARE(expected.size(), std::size_t{22});
    QCOMPARE(pty.ReadMaster(expected.size()), expected);
    // One press sends one frame, so nothing may follow within the wait.
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status[0][0].toString(), QString("...."));
  }

  // Spells the frame out without BuildFrame. The length byte 0C is the 12 payload bytes, and the
  // byte before the closing 16 is the sum of everything ahead of it, modulo 256: 1808 leaves 16,
  // written 10 in hex.
  void defaultLoraFrameByteForByte() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    SmokePage page(session);
    ButtonByText(page, "Write", 0)->click();
    QCOMPARE(pty.ReadMaster(22),
             Hex("5E FF FF FF FF B1 E1 0C 00 00 00 00 6C 80 12 0C 08 00 06 00 10 16"));
  }

  void typedNodeAddressStopsAtTenDigits() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    SmokePage page(session);
    QLineEdit* node = Edit(page, ids::kNodeAddress);
    // The edit starts with "0", which would take one of the ten places.
    node->clear();
    // Eleven digits go in as key presses, so the edit's own limit applies and the last one is
    // dropped.
    QTest::keyClicks(node, "99999999999");
    QCOMPARE(node->text(), QString("9999999999"));
    // Beyond the 32-bit range: refused with a message, not clamped to 7F FF FF FF.
    MessageRecorder messages;
    // Installed before the click, so the refusal is caught as text.
    messages.Install(page.Message());
    ButtonByText(page, "Write", 0)->click();
    // Ten nines pass the length limit but exceed 4294967295, the largest 32-bit number. The
    // message has to begin with the label of the field at fault.
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QString::fromUtf8("节点地址:")));
    QVERIFY(pty.MasterQuiet(30));
  }

  // The payload is device address (4), server (4) and port (2), high byte first: 1234 is 00 00 04
  // D2 and 6666 is 1A 0A. 4464 is 11 70, two different bytes, so a swapped order would show.
  void nbWriteSendsWhatTheControlsHold_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("server");  // fields separated by dots; a field may be empty
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("frame");
    QTest::newRow("worked example")
        << "1234"
        << "10.1.2.3"
        << "6666"
        << "5E FF FF FF FF B1 D1 0A 00 00 04 D2 0A 01 02 03 1A 0A F0 16";
    QTest::newRow("shown order") << "0000"
                                 << "192.168.0.1"
                                 << "4464"
                                 << "5E FF FF FF FF B1 D1 0A 00 00 00 00 C0 A8 00 01 11 70 D0 16";
    // Leading zeros do not make a number octal: "010" is sent as 0A, that is 10, not 8. "06666" is
    // still 6666.
    QTest::newRow("leading zeros") << "0000"
                                   << "010.001.002.003"
                                   << "06666"
                                   << "5E FF FF FF FF B1 D1 0A 00 00 00 00 0A 01 02 03 1A 0A 1A 16";
  }
  void nbWriteSendsWhatTheControlsHold() {
    QFETCH(QString, device);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, frame);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    SmokePage page(session);
    Edit(page, ids::kNbDeviceAddress)->setText(device);
    // split() keeps empty parts, so a row may leave a field blank, but it must hold three dots
    // because the loop reads four fields.
    const QStringList fields = server.split('.');
    for (int i = 0; i < 4; ++i) {
      // Sets the editor's inner edits one by one, by the same names that the tab order test lists.
      Server(page)->findChild<QLineEdit*>(QString("field%1").arg(i))->setText(fields[i]);
    }
    Edit(page, ids::kNbRemotePort)->setText(port);
    QSignalSpy status(&page, &SensorPage::statusText);
    // The second Write on the page belongs to the NB area.
    ButtonByText(page, "Write", 1)->click();
    const Bytes expected = Hex(frame);
    QCOMPARE(pty.ReadMaster(expected.size()), expected);
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status[0][0].toString(), QString("...."));
  }

  // A command without data still carries a length of 1 and a single 00, which makes 11 bytes. Only
  // the command byte and the checksum differ: E2 gives EE, and E3, one higher, gives EF. The last
  // column is true for the three commands that ask for a version or the signal.
  void commandsWithoutData_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("emptiesBox");
    QTest::newRow("LoRa Read") << "Read" << 0 << "5E FF FF FF FF B1 E2 01 00 EE 16" << false;
    QTest::newRow("读rf版本") << "读rf版本" << 0 << "5E FF FF FF FF B1 E3 01 00 EF 16" << true;
    QTest::newRow("NB Read") << "Read" << 1 << "5E FF FF FF FF B1 D2 01 00 DE 16" << false;
    QTest::newRow("读nb版本") << "读nb版本" << 0 << "5E FF FF FF FF B1 D3 01 00 DF 16" << true;
    QTest::newRow("NB Reboot") << "NB Reboot" << 0 << "5E FF FF FF FF B1 D4 01 00 E0 16" << false;
    QTest::newRow("NB FOTA") << "NB FOTA" << 0 << "5E FF FF FF FF B1 D5 01 00 E1 16" << false;
    QTest::newRow("读nb场强") << "读nb场强" << 0 << "5E FF FF FF FF B1 D6 01 00 E2 16" << true;
  }
  void commandsWithoutData() {
    QFETCH(QString, button);
    QFETCH(int, nth);
    QFETCH(QString, frame);
    QFETCH(bool, emptiesBox);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    SmokePage page(session);
    // Put in beforehand, so that a box the command emptied differs from one it left alone.
    Edit(page, ids::kVersionOrSignal)->setText("31");
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, button, nth)->click();
    QCOMPARE(pty.ReadMaster(11), Hex(frame));
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status[0][0].toString(), QString("...."));
    // An old answer must not stay in the box while a new one is awaited; the other commands do not
    // touch it.
    QCOMPARE(Edit(page, ids::kVersionOrSignal)->text(), emptiesBox ? QString() : QString("31"));
  }

  // Without an open port the page behaves just as it does after a successful send: the dots appear
  // and the three query buttons empty the box. Only the bytes are missing.
  void portClosedSendsNothingYetShowsDots() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok());
    SmokePage page(session);
    QSignalSpy status(&page, &SensorPage::statusText);
    const std::tuple<const char*, int, bool> buttons[] = {
        {"Write", 0, false},   {"Read", 0, false},      {"Write", 1, false},
        {"Read", 1, false},    {"NB Reboot", 0, false}, {"NB FOTA", 0, false},
        {"读rf版本", 0, true}, {"读nb版本", 0, true},   {"读nb场强", 0, true}};
    for (const auto& [text, nth, empties] : buttons) {
      // Filled again on each round, since the query buttons clear it.
      Edit(page, ids::kVersionOrSignal)->setText("V");
      ButtonByText(page, QString::fromUtf8(text), nth)->click();
      QCOMPARE(Edit(page, ids::kVersionOrSignal)->text(), empties ? QString() : QString("V"));
    }
    // One status text for each of the nine presses.
    QCOMPARE(status.size(), 9);
    for (const QList<QVariant>& s : status) QCOMPARE(s[0].toString(), QString("...."));
    QVERIFY(pty.MasterQuiet(30));
  }

  // A refusal differs from a closed port: the controls cannot be turned into a frame, so there is
  // a message and no dots.
  void refusedLoraWriteWarnsAndSendsNothing() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    SmokePage page(session);
    MessageRecorder messages;
    messages.Install(page.Message());
    // -1 means no entry selected, the state an out-of-range value leaves behind.
    Combo(page, ids::kBreathingTime)->setCurrentIndex(-1);
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Write", 0)->click();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QString::fromUtf8("呼吸时间:")));
    QVERIFY(pty.MasterQuiet(50));
    QCOMPARE(status.size(), 0);
    // The NB side does not depend on the LoRa controls.
    ButtonByText(page, "Write", 1)->click();
    // The NB frame is 20 bytes, 10 of them payload. It goes out although the LoRa side still has
    // no breathing time.
    QCOMPARE(pty.ReadMaster(20).size(), std::size_t{20});
  }

  // Sends replies through the whole view and checks after each that one area changed while the
  // other kept its texts.
  void eachConfigurationReplyFillsItsOwnArea() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    SmokePage& page = *view.Smoke();
    Edit(page, ids::kVersionOrSignal)->setText("V");
    const QStringList nbBefore = NbState(page);

    // Follows the layout of the write: 00 BC 61 4E is node 12345678, 0A 07 is 16ms, 05 the network
    // and 03 the code for 9s. Power 02 reads Level3, since the names count from 1. The frequency
    // is shown with two decimals.
    Deliver(view, TerminalFrame(0xB1, 0xE2, Hex("00 BC 61 4E 75 A0 13 0A 07 05 02 03")));
    QCOMPARE(LoraState(page), (QStringList{"470.50", "16ms", "12345678", "5", "Level3", "9s"}));
    QCOMPARE(NbState(page), nbBefore);
    const QStringList loraAfter = LoraState(page);

    // The port comes back low byte first: 0A 1A is 6666, while the write sends the same number as
    // 1A 0A. The device address 7 is padded to four digits.
    Deliver(view, TerminalFrame(0xB1, 0xD2, Hex("00 00 00 07 C0 A8 00 01 0A 1A")));
    QCOMPARE(NbState(page), (QStringList{"0007", "192.168.0.1", "6666"}));
    QCOMPARE(LoraState(page), loraAfter);
    // Neither configuration reply may touch the shared version and signal box.
    QCOMPARE(Edit(page, ids::kVersionOrSignal)->text(), QString("V"));

    // Any code but 3 and 5 falls back to "3s".
    Deliver(view, TerminalFrame(0xB1, 0xE2, Hex("00 00 00 01 6C 80 12 0C 08 00 06 01")));
    QCOMPARE(Combo(page, ids::kCollectionFrequency)->currentText(), QString("3s"));
  }

  // The press only sends the request. The dialog waits for the terminal's D5 answer, so a terminal
  // that stays silent never opens it.
  void fotaOpensTheUpgradeDialogOnlyWhenTheTerminalAnswers() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    ButtonByText(*view.Smoke(), "NB FOTA")->click();
    QCOMPARE(pty.ReadMaster(11), Hex("5E FF FF FF FF B1 D5 01 00 E1 16"));
    QVERIFY(view.UpgradeDialog() == nullptr);
    // Attached after the press, so the dots of the command itself are not among the texts
    // recorded.
    QSignalSpy status(&view, &MainView::statusText);
    Deliver(view, TerminalFrame(0xB1, 0xD5, Hex("00")));
    QVERIFY(view.UpgradeDialog() && view.UpgradeDialog()->isVisible());
    QCOMPARE(status.last()[0].toString(), QString("Successful!"));
    // Closes the window before the view is destroyed at the end of the test.
    view.UpgradeDialog()->hide();
  }

  // The later reply replaces the earlier one. The version arrives as text, the signal as one byte
  // shown in decimal: 1F is 31.
  void versionAndSignalShareOneBox() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    SmokePage& page = *view.Smoke();
    Deliver(view, TerminalFrame(0xB1, 0xD3, TextPayload("NB-2.0")));
    QCOMPARE(Edit(page, ids::kVersionOrSignal)->text(), QString("NB-2.0"));
    Deliver(view, TerminalFrame(0xB1, 0xD6, Hex("1F")));
    QCOMPARE(Edit(page, ids::kVersionOrSignal)->text(), QString("31"));
  }

  void reportsGoToTheTopWhileAnotherPageIsShown() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    // A version reply from a humidity terminal brings that page to the front, so the smoke reports
    // below arrive while their page is hidden.
    Deliver(view, TerminalFrame(0xB0, 0xE3, TextPayload("TH-1")));  // shows the humidity page
    QCOMPARE(view.ShownPage(), 1);
    RecordListModel& model = view.Smoke()->Records()->Model();
    // The second data byte is the battery in tenths of a volt: 24 hex is 36, shown as 3.6v. The 1E
    // in the next report is 30, so 3.0v.
    Deliver(view, TerminalFrame(0xB1, 0x01, Hex("00 24")));
    // This report has its own address, so its row and its acknowledgement can be told from those
    // of the other two.
    Deliver(view, TerminalFrame(0xB1, 0x02, Hex("00 1E"), {0x00, 0x00, 0x00, 0x07}));
    Deliver(view, TerminalFrame(0xB1, 0x03, Hex("00 00")));
    model.Flush();
    QCOMPARE(model.rowCount(), 3);
    // The last report delivered is in row 0. The time column is left out because it depends on
    // when the test runs.
    QCOMPARE(RowWithoutTime(model, 0), (std::vector<QString>{"00012345", "0.0v", "设备自检"}));
    QCOMPARE(RowWithoutTime(model, 1), (std::vector<QString>{"00000007", "3.0v", "烟雾报警"}));
    QCOMPARE(RowWithoutTime(model, 2), (std::vector<QString>{"00012345", "3.6v", "正常心跳"}));
    // Only the smoke alarm is acknowledged.
    QCOMPARE(pty.ReadMaster(6), Hex("5E 00 00 00 07 16"));
    QVERIFY(pty.MasterQuiet(30));
    // Unlike a version reply, a report never changes the page shown.
    QCOMPARE(view.ShownPage(), 1);
  }

  // Puts one record on the smoke page and one on the angle page, then clears from the menu of the
  // page in front.
  void clearRecordsEmptiesTheShownPageOnly() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    // Clearing acts on the shown page, so this reply has to come first; the later reports would
    // not bring the page up.
    Deliver(view, TerminalFrame(0xB1, 0xE3, TextPayload("SMK-1")));  // shows this page
    Deliver(view, TerminalFrame(0xB1, 0x01, Hex("00 24")));
    Deliver(view, TerminalFrame(0xB2, 0x01, Hex("00 24 00 05")));
    // Both lists are flushed, so each record is really in its model before the counts are
    // compared.
    view.Smoke()->Records()->Model().Flush();
    view.SensorPageAt(Page::Angle)->Records()->Model().Flush();
    QCOMPARE(view.Smoke()->Records()->Model().rowCount(), 1);
    view.Smoke()->Records()->ContextMenu()->actions().first()->trigger();
    QCOMPARE(view.Smoke()->Records()->Model().rowCount(), 0);
    // The angle record must survive, though the same view handles the request for all pages.
    QCOMPARE(view.SensorPageAt(Page::Angle)->Records()->Model().rowCount(), 1);
  }
};

TARNWICK_QTEST(SmokePageTest)
#include "smoke_page_qtest.moc"
