// The angle page: its controls and defaults, the frames its buttons send over a real
// pseudo-terminal, and what the view's decoded replies and reports do to it.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/fake_sink.h"
#include "link/frame.h"
#include "page_widget_test_support.h"
#include "pages/angle_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "tick_pacer.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::angle_ids;

namespace {

// Builds the frame a test expects from this page, whose type byte is B2. The payload has to fit
// one frame, because value() is taken without asking ok(). BuildFrame makes the expectation
// itself, so a change to the framing may pass unnoticed here; defaultWriteFrameByteForByte
// compares with literal bytes for that reason.
Bytes Frame(std::uint8_t code, const Bytes& payload) {
  return BuildFrame(0xB2, code, std::span<const std::uint8_t>(payload)).value();
}

// Callers use the result unchecked, so the id has to name a combo box of the page; qobject_cast
// gives null for anything else.
QComboBox* Breathing(const SensorPage& page) {
  return qobject_cast<QComboBox*>(page.Control(ids::kBreathingTime));
}

}  // namespace

// Three set-ups recur. A FakeSink serves tests that look only at widgets. A Session with a PtyCom
// lets a test read the bytes a button puts on the line. A Session with a MainView serves replies
// and reports, which reach the page through the view; its pacer is stopped first, so that ticks of
// its own do not run between a test's steps. Each test builds its own page, so nothing typed or
// selected carries over to the next.
class AnglePageTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  // Qt Test calls this once before the first test, so the fonts are in place when the first page
  // is built.
  void initTestCase() { InstallFonts(); }

  // Qt Test runs a slot ending in _data first, then calls the slot of the same name once per row.
  // QFETCH looks the columns up by the names given here, so both places have to change together.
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
    QTest::newRow("deviation") << ids::kAngleDeviation << "角度偏差:"
                               << "1";
    QTest::newRow("version") << ids::kVersion << "读取版本:"
                             << "";
  }
  void defaultsAndLabels() {
    QFETCH(int, id);
    QFETCH(QString, label);
    QFETCH(QString, text);
    FakeSink sink;
    AnglePage page(sink);
    QLineEdit* edit = Edit(page, id);
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    // The caption is looked up from the field, so a right text beside the wrong field fails too.
    QCOMPARE(LabelOf(page, edit), label);
  }

  void comboButtonsAndNoPowerControl() {
    FakeSink sink;
    AnglePage page(sink);
    QCOMPARE(Breathing(page)->currentText(), QString("32ms"));
    QCOMPARE(Breathing(page)->count(), 6);
    QCOMPARE(LabelOf(page, Breathing(page)), QString("呼吸时间:"));
    // The Write payload still has a place for the power level: byte 10 is 06 in every row of
    // writeSendsWhatTheControlsHold, whatever the controls hold.
    QVERIFY(page.Control(radio_ids::kPower) == nullptr);
    QCOMPARE(page.findChild<QGroupBox*>()->title(), QString("RF_FREQUENCY"));
    QStringList labels;
    for (QLabel* l : page.findChildren<QLabel*>()) labels << l->text();
    for (const char* unit : {"MHz", "ms", "1~180"}) {
      QVERIFY2(labels.contains(QString::fromUtf8(unit)), unit);
    }
    const std::pair<const char*, int> buttons[] = {
        {"Write", ids::kWrite}, {"Read", ids::kRead}, {"读版本", ids::kReadVersion}};
    for (const auto& [text, id] : buttons) {
      QPushButton* b = ButtonByText(page, QString::fromUtf8(text));
      QVERIFY2(b, text);
      // A control's object name is its id in decimal, which ties the visible text to the id.
      QCOMPARE(b->objectName(), QString::number(id));
    }
    QCOMPARE(page.Records()->Model().columnCount(), 4);
  }

  // The payload is 12 bytes, high byte first: node address in 0 to 3, frequency in 4 to 6,
  // breathing time in 7 and 8, network address in 9, power in 10, deviation in 11. So 12345678
  // becomes 00 BC 61 4E and network address 44 becomes 2C.
  void writeSendsWhatTheControlsHold_data() {
    QTest::addColumn<QStringList>("texts");  // 1005, 1011, 1006, 1012
    QTest::addColumn<int>("breathing");
    QTest::addColumn<QString>("payload");
    QTest::newRow("defaults") << QStringList{"434", "0", "00", "1"} << 4
                              << "00 00 00 00 6C 80 12 0C 08 00 06 01";
    // A deviation of 180 goes out as 00, while 179 in the next row keeps its plain value, B3. A
    // typed 0 also gives 00, so the line does not tell 0 from 180.
    QTest::newRow("180 is 0") << QStringList{"470", "12345678", "44", "180"} << 0
                              << "00 BC 61 4E 75 80 13 07 07 2C 06 00";
    QTest::newRow("179") << QStringList{"434", "0", "0", "179"} << 5
                         << "00 00 00 00 6C 80 12 0C 07 00 06 B3";
    // What a read-back leaves: a terminal holding 180 shows "0" and gets 0 again.
    QTest::newRow("read back") << QStringList{"470.50", "-0000001", "255", "0"} << 1
                               << "FF FF FF FF 75 A0 13 08 07 FF 06 00";
  }
  void writeSendsWhatTheControlsHold() {
    QFETCH(QStringList, texts);
    QFETCH(int, breathing);
    QFETCH(QString, payload);
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    AnglePage page(session);
    // Same order as the texts column. The payload has another one, with the node address ahead of
    // the frequency.
    const int edits[] = {ids::kFrequency, ids::kNodeAddress, ids::kNetworkAddress,
                         ids::kAngleDeviation};
    for (int i = 0; i < 4; ++i) Edit(page, edits[i])->setText(texts[i]);
    Breathing(page)->setCurrentIndex(breathing);
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Write")->click();
    const Bytes expected = Frame(0xE1, Hex(payload));
    // The 22 bytes are 12 of payload and 10 of framing: 5E, four address bytes, type, code,
    // length, checksum and 16. The quiet check that follows catches surplus bytes, which this read
    // would leave behind.
    QCOMPARE(pty.ReadMaster(22), expected);
    QVERIFY(pty.MasterQuiet(30));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status[0][0].toString(), QString("...."));
  }

  // Checks the framing against literal bytes. The checksum is the low byte of the sum of
  // everything before it: 5E through the deviation 01 add up to 0x712, hence 12.
  void defaultWriteFrameByteForByte() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    AnglePage page(session);
    ButtonByText(page, "Write")->click();
    QCOMPARE(pty.ReadMaster(22),
             Hex("5E FF FF FF FF B2 E1 0C 00 00 00 00 6C 80 12 0C 08 00 06 01 12 16"));
  }

  // The minus sign is dropped as it is typed, and so is a fourth character, leaving the first
  // three digits as they were.
  void typedDeviationStopsAtThreeDigits() {
    FakeSink sink;
    AnglePage page(sink);
    QLineEdit* deviation = Edit(page, ids::kAngleDeviation);
    deviation->clear();
    QTest::keyClicks(deviation, "1-80");
    QCOMPARE(deviation->text(), QString("180"));
    QTest::keyClicks(deviation, "5");
    QCOMPARE(deviation->text(), QString("180"));
  }

  void readAndReadVersion() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    AnglePage page(session);
    Edit(page, ids::kVersion)->setText("A-1");
    QSignalSpy status(&page, &SensorPage::statusText);

    // A command without data still carries one 00 byte, so its length byte is 01 and the frame is
    // 11 bytes long.
    ButtonByText(page, "Read")->click();
    QCOMPARE(pty.ReadMaster(11), Hex("5E FF FF FF FF B2 E2 01 00 EF 16"));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status[0][0].toString(), QString("...."));
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString("A-1"));

    // "读版本" leaves the status pane as it was.
    ButtonByText(page, "读版本")->click();
    QCOMPARE(pty.ReadMaster(11), Hex("5E FF FF FF FF B2 E3 01 00 F0 16"));
    QCOMPARE(status.size(), 1);
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString());
    QVERIFY(pty.MasterQuiet(30));
  }

  // The pty exists but its port is not opened, so the master can show that nothing arrives. Write
  // and Read still emit the dots, which makes two signals; "读版本" emits none but empties the
  // version field all the same.
  void portClosedSendsNothing() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok());
    AnglePage page(session);
    Edit(page, ids::kVersion)->setText("A-1");
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Write")->click();
    ButtonByText(page, "Read")->click();
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString("A-1"));
    ButtonByText(page, "读版本")->click();
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString());
    QCOMPARE(status.size(), 2);
    for (const QList<QVariant>& s : status) QCOMPARE(s[0].toString(), QString("...."));
    QVERIFY(pty.MasterQuiet(30));
  }

  // A refused Write differs from one on a closed port: it shows a message and emits no dots, so
  // the status pane keeps its text.
  void refusedWriteWarnsAndSendsNothing() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    AnglePage& page = *view.Angle();
    MessageRecorder messages;
    messages.Install(page.Message());
    // Breathing code 0D 07 matches no entry: the reply leaves the combo without a selection.
    Deliver(view, TerminalFrame(0xB2, 0xE2, Hex("00 00 00 01 6C 80 12 0D 07 00 06 05")));
    QCOMPARE(Breathing(page)->currentIndex(), -1);
    QSignalSpy status(&page, &SensorPage::statusText);
    ButtonByText(page, "Write")->click();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].startsWith(QString::fromUtf8("呼吸时间:")));
    QVERIFY(pty.MasterQuiet(50));
    QCOMPARE(status.size(), 0);
  }

  // The reply has the layout of the Write payload. 00 00 30 39 is 12345, shown with eight digits;
  // 0C 07 selects "64ms"; 2A is 42 and 5A is 90. The version is not part of it and must survive.
  void configurationReplyFillsItsControlsOnly() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    AnglePage& page = *view.Angle();
    Edit(page, ids::kVersion)->setText("A-1");
    QSignalSpy status(&view, &MainView::statusText);
    // Byte 10 (a power level of 9, outside any list) is not for this page.
    Deliver(view, TerminalFrame(0xB2, 0xE2, Hex("00 00 30 39 75 A0 13 0C 07 2A 09 5A")));
    QCOMPARE(Edit(page, ids::kNodeAddress)->text(), QString("00012345"));
    QCOMPARE(Edit(page, ids::kFrequency)->text(), QString("470.50"));
    QCOMPARE(Breathing(page)->currentText(), QString("64ms"));
    QCOMPARE(Edit(page, ids::kNetworkAddress)->text(), QString("42"));
    QCOMPARE(Edit(page, ids::kAngleDeviation)->text(), QString("90"));
    QCOMPARE(Edit(page, ids::kVersion)->text(), QString("A-1"));
    QCOMPARE(status.last()[0].toString(), QString("Successful!"));
  }

  // The two report codes order their fields differently. Code 01 has the voltage first: 00 24 is
  // 36, shown as 3.6v, and FF 38 reads unsigned as 65336. Code 02 has the angle first: there FF 38
  // is signed, -200, and 00 1E is 3.0v. The later report becomes row 0.
  void reportsGoToTheTopWhileAnotherPageIsShown() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    Deliver(view, TerminalFrame(0xB1, 0xE3, TextPayload("SMK-1")));  // shows the smoke page
    RecordListModel& model = view.Angle()->Records()->Model();
    Deliver(view, TerminalFrame(0xB2, 0x01, Hex("00 24 FF 38")));
    Deliver(view, TerminalFrame(0xB2, 0x02, Hex("FF 38 00 1E")));
    // Flushed before counting, so the result does not hang on when the model would show its new
    // rows by itself.
    model.Flush();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(RowWithoutTime(model, 0), (std::vector<QString>{"00012345", "3.0v", "-200°"}));
    QCOMPARE(RowWithoutTime(model, 1), (std::vector<QString>{"00012345", "3.6v", "65336"}));
    QVERIFY(pty.MasterQuiet(30));  // angle reports are never acknowledged
    QCOMPARE(view.ShownPage(), 2);
  }

  // One report goes to each of two pages. Clearing through the shown page's menu must leave the
  // humidity row standing, which shows that the lists are separate.
  void clearRecordsEmptiesTheShownPageOnly() {
    Session session;
    MainView view(session);
    view.Pacer().Stop();
    Deliver(view, TerminalFrame(0xB2, 0xE3, TextPayload("ANG-1")));  // shows this page
    QCOMPARE(view.ShownPage(), 3);
    Deliver(view, TerminalFrame(0xB2, 0x01, Hex("00 24 00 05")));
    Deliver(view, TerminalFrame(0xB0, 0x01, Hex("00 24 00 FA 03 E8")));
    view.Angle()->Records()->Model().Flush();
    view.SensorPageAt(Page::Humidity)->Records()->Model().Flush();
    QCOMPARE(view.Angle()->Records()->Model().rowCount(), 1);
    view.Angle()->Records()->ContextMenu()->actions().first()->trigger();
    QCOMPARE(view.Angle()->Records()->Model().rowCount(), 0);
    QCOMPARE(view.SensorPageAt(Page::Humidity)->Records()->Model().rowCount(), 1);
  }
};

// The .moc include below has to stay: a Q_OBJECT class declared in a .cpp file gets its
// meta-object code, and with it its test slots, from there.
TARNWICK_QTEST(AnglePageTest)
#include "angle_page_qtest.moc"
