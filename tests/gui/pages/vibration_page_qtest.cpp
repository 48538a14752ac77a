// The vibration page: its controls and defaults, the frames its buttons send (read on a
// pseudo-terminal), refused writes, and the parameter replies landing through the view.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "fonts.h"
#include "level_test_support.h"
#include "pages/vibration_page.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace id = tarnwick::vibration_ids;

namespace {

// Drives the vibration page in both directions and compares raw bytes. Outgoing, a test sets
// controls by id, clicks a button and reads the frame from the pseudo-terminal; incoming, it feeds
// a frame to the session and ticks the view so that the page's controls take the values. Both
// directions share one 28-byte parameter layout, which the data rows patch at fixed offsets. Each
// test builds its own session and page, so no control state, status text or warning carries over.
// The port must be opened before the click wherever a frame is expected.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

// A view with its timer stopped (the tests tick it), the vibration page, and a pty as COM7.
struct Fixture {
  // The order of these members matters: the view takes the session, the page reference is looked
  // up in the view, and the spy connects to the view. Destruction runs in reverse, so the pty goes
  // before the session it was given.
  TempSettings settings;
  ClockedSession session;
  MainView view{session};
  VibrationPage& page;
  PtyCom pty{session};
  QSignalSpy status;
  std::vector<QString> warnings;

  Fixture()
      : page(*static_cast<VibrationPage*>(view.SensorPageAt(Page::Vibration))),
        status(&view, &MainView::statusText) {
    view.Pacer().Stop();
    // Collects each warning's text so that a test can count and read it; the title is dropped. The
    // lambda holds this, so a fixture must not be copied or moved once built.
    page.Messages().SetHook(
        [this](const QString&, const QString& text) { warnings.push_back(text); });
  }
  bool Open() { return pty.Ok() && pty.OpenPort(); }
  // Gives null when the control is missing or is not a combo box. Shown() and writePayloads() rely
  // on that to choose between the combo's path and the one for other controls.
  QComboBox* Combo(int control) const { return qobject_cast<QComboBox*>(page.Control(control)); }
  QString LastStatus() const {
    return status.isEmpty() ? QString() : status.last().at(0).toString();
  }
  QString Shown(int control) const {
    if (QComboBox* combo = Combo(control)) return combo->currentText();
    return page.ControlText(control);
  }
  // Hands the session a type 0xB5 frame, then ticks the view by hand. With the pacer stopped the
  // tick cannot be left out, or the controls would be read before the reply reached them.
  void Arrive(std::uint8_t code, const Bytes& payload) {
    Receive(session, TerminalFrame(0xB5, code, payload));
    Tick(view, 30);
  }
};

// Offsets, as the rows below show: 0-3 node address, 4-6 frequency, 7-8 breathing time, 9 network
// address, 10 power (Level7 is 6), 11 alarm switch, 12-13 collection time, 14-15 temperature
// alarm, then the X, Y and Z alarms at 16, 20 and 24. The integers put the high byte first, the
// alarms are little-endian floats: 90 is 0x42B40000, stored as 00 00 B4 42. The first two
// frequency bytes are the value times 64: 434 * 64 = 27776 = 0x6C80.
const Bytes kDefaultPayload = {0x00, 0x00, 0x00, 0x00, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00,
                               0x06, 0x01, 0x00, 0x05, 0x00, 0x3C, 0x00, 0x00, 0xB4, 0x42,
                               0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0xB4, 0x42};

// Works on its own copy, so the shared default payload stays as it is and calls can be nested to
// patch two places. at() throws when a replacement would run past the end, so the length cannot
// change.
Bytes With(Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> replacement) {
  for (std::uint8_t b : replacement) bytes.at(at++) = b;
  return bytes;
}

}  // namespace

// Lets QtTest carry Bytes in a data column. It has to stand at global scope and ahead of the first
// addColumn<Bytes>() or QFETCH of that type.
Q_DECLARE_METATYPE(tarnwick::testing::Bytes)

class VibrationPageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void controlsLabelsAndDefaults() {
    Fixture f;
    const std::tuple<int, const char*, const char*> fields[] = {
        {id::kFrequency, "发送频率:", "434"},
        {id::kBreathingTime, "呼吸时间:", "32ms"},
        {id::kNodeAddress, "节点地址:", "0"},
        {id::kNetworkAddress, "网络地址:", "0"},
        {id::kPower, "发送功率:", "Level7"},
        {id::kCollectionTime, "采集时间:", "5"},
        {id::kTemperatureAlarm, "温度报警:", "60"},
        {id::kXAlarm, "X轴报警:", "90"},
        {id::kYAlarm, "Y轴报警:", "90"},
        {id::kZAlarm, "Z轴报警:", "90"},
        {id::kVersion, "版本号:", ""},
    };
    const auto labels = BuddyLabels(f.page);
    for (const auto& [control, label, value] : fields) {
      QVERIFY2(f.page.Control(control), qPrintable(QString::number(control)));
      // Exactly one label must belong to the control; this also keeps the at() below from throwing
      // on a missing key.
      QCOMPARE(labels.count(control), std::size_t{1});
      QCOMPARE(labels.at(control), U(label));
      QCOMPARE(f.Shown(control), U(value));
    }
    auto* on = qobject_cast<QRadioButton*>(f.page.Control(id::kAlarmOn));
    auto* off = qobject_cast<QRadioButton*>(f.page.Control(id::kAlarmOff));
    // A failed QVERIFY returns from the test, so neither pointer is used below when a control is
    // missing or of another type.
    QVERIFY(on && off);
    QCOMPARE(on->text(), U("打开报警"));
    QCOMPARE(off->text(), U("关闭报警"));
    QVERIFY(on->isChecked() && !off->isChecked());
    const std::pair<int, const char*> buttons[] = {
        {id::kWrite, "写参数"}, {id::kRead, "读参数"},        {id::kReadVersion, "读版本"},
        {id::kReset, "复位"},   {id::kPowerTest, "测试功率"}, {id::kSensitivityTest, "测灵敏度"},
    };
    for (const auto& [control, text] : buttons) {
      auto* button = qobject_cast<QPushButton*>(f.page.Control(control));
      QVERIFY(button);
      QCOMPARE(button->text(), U(text));
    }
    QCOMPARE(f.page.findChild<QGroupBox*>()->title(), U("配置区域:"));
    QVERIFY(!f.page.Records());
  }

  void alarmSwitchIsOneGroup() {
    Fixture f;
    auto* on = qobject_cast<QRadioButton*>(f.page.Control(id::kAlarmOn));
    auto* off = qobject_cast<QRadioButton*>(f.page.Control(id::kAlarmOff));
    off->click();
    QVERIFY(off->isChecked() && !on->isChecked());
    on->click();
    QVERIFY(on->isChecked() && !off->isChecked());
  }

  void writeWithDefaultsSendsTheFrame() {
    Fixture f;
    QVERIFY(f.Open());
    Click(f.page, id::kWrite);
    Bytes frame = {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB5, 0xE1, 0x1C};
    frame.insert(frame.end(), kDefaultPayload.begin(), kDefaultPayload.end());
    // The checksum is the low byte of the sum of everything before it. Here the eight header bytes
    // and the payload add up to 0xA48, which leaves 0x48; 0x16 closes the frame. The header's 0x1C
    // is the payload length, 28.
    frame.insert(frame.end(), {0x48, 0x16});
    QCOMPARE(ReadFrame(f.pty), frame);
    QCOMPARE(f.LastStatus(), QString("...."));
  }

  // Non-default values and the payload each gives; "id=text" settings, a combo's by entry text.
  void writePayloads_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<Bytes>("payload");
    QTest::newRow("X 0.5") << QStringList{"1014=0.5"}
                           << With(kDefaultPayload, 16, {0x00, 0x00, 0x00, 0x3F});
    QTest::newRow("Y -1.25") << QStringList{"1015=-1.25"}
                             << With(kDefaultPayload, 20, {0x00, 0x00, 0xA0, 0xBF});
    QTest::newRow("Z 0") << QStringList{"1016=0"}
                         << With(kDefaultPayload, 24, {0x00, 0x00, 0x00, 0x00});
    QTest::newRow("alarm off") << QStringList{"1040=on"} << With(kDefaultPayload, 11, {0x00});
    QTest::newRow("Level1") << QStringList{"1002=Level1"} << With(kDefaultPayload, 10, {0x00});
    QTest::newRow("64ms") << QStringList{"1000=64ms"} << With(kDefaultPayload, 7, {0x0C, 0x07});
    QTest::newRow("collection 4464")
        << QStringList{"1012=4464"} << With(kDefaultPayload, 12, {0x11, 0x70});
    QTest::newRow("temperature 300, node 12345, network 44")
        << QStringList{"1013=300", "1011=12345", "1006=44"}
        << With(With(kDefaultPayload, 0, {0x00, 0x00, 0x30, 0x39}), 9,
                {0x2C, 0x06, 0x01, 0x00, 0x05, 0x01, 0x2C});
    QTest::newRow("frequency 470")
        << QStringList{"1005=470"} << With(kDefaultPayload, 4, {0x75, 0x80, 0x13});
  }
  void writePayloads() {
    QFETCH(QStringList, settings);
    QFETCH(Bytes, payload);
    Fixture f;
    QVERIFY(f.Open());
    for (const QString& setting : settings) {
      const int control = setting.section('=', 0, 0).toInt();
      const QString text = setting.section('=', 1);
      if (QComboBox* combo = f.Combo(control)) {
        // findText() gives -1 for a text that is not in the list, and setting that index clears
        // the combo. The check that follows turns a mistyped row into a failure here instead of a
        // puzzling payload later.
        combo->setCurrentIndex(combo->findText(text));
        QVERIFY(combo->currentIndex() >= 0);
      } else if (auto* radio = qobject_cast<QRadioButton*>(f.page.Control(control))) {
        // For a radio button only the id counts; the text after "=" is ignored, so "1040=on"
        // merely clicks button 1040, and the row expects alarm byte 0 from it.
        radio->click();
      } else {
        QVERIFY(f.page.SetControlText(control, text));
      }
    }
    Click(f.page, id::kWrite);
    const Bytes frame = ReadFrame(f.pty);
    // The frame must hold together as a whole first, so that a payload mismatch below means wrong
    // parameters and not a damaged or missing frame.
    QVERIFY(CheckFrame(frame).has_value());
    QCOMPARE(PayloadOf(frame), payload);
  }

  void otherCommands_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<Bytes>("frame");
    // These commands carry a single zero byte as payload. Only the code differs between them, so
    // the checksum moves with it: code 0xE2 sums to 0x5F2 and gives 0xF2, code 0xE3 gives 0xF3.
    auto plain = [](std::uint8_t code, std::uint8_t sum) {
      return Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB5, code, 0x01, 0x00, sum, 0x16};
    };
    QTest::newRow("读参数") << id::kRead << plain(0xE2, 0xF2);
    QTest::newRow("读版本") << id::kReadVersion << plain(0xE3, 0xF3);
    QTest::newRow("复位") << id::kReset << plain(0xE4, 0xF4);
    QTest::newRow("测试功率") << id::kPowerTest << Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB5, 0xE6,
                                                         0x04, 'T',  'E',  'S',  'T',  0x39, 0x16};
    QTest::newRow("测灵敏度") << id::kSensitivityTest
                              << Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB5, 0xE7,
                                       0x04, 'T',  'E',  'S',  'T',  0x3A, 0x16};
  }
  void otherCommands() {
    QFETCH(int, button);
    QFETCH(Bytes, frame);
    for (const bool open : {true, false}) {
      Fixture f;
      if (open) QVERIFY(f.Open());
      // Without some text in the box beforehand, a button that empties it could not be told from
      // one that leaves it alone.
      f.page.SetControlText(id::kVersion, "V1");
      Click(f.page, button);
      if (open) {
        QCOMPARE(ReadFrame(f.pty), frame);
      } else {
        QVERIFY(f.pty.MasterQuiet(50));
      }
      QCOMPARE(f.status.size(), 1);
      QCOMPARE(f.LastStatus(), open ? QString("....") : QString::fromUtf8("串口未打开"));
      // Only "读版本" empties the version box, also with the port closed.
      QCOMPARE(f.page.ControlText(id::kVersion),
               button == id::kReadVersion ? QString() : QString("V1"));
    }
  }

  void testGuardComesFromTheSettings() {
    TempSettings settings;
    // Stored before the session and the page exist, so the value is in place whichever moment they
    // read it.
    settings.Set(kTestGuardKey, "ABCD");
    ClockedSession session;
    VibrationPage page(session);
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    Click(page, id::kPowerTest);
    QCOMPARE(PayloadOf(ReadFrame(pty)), (Bytes{'A', 'B', 'C', 'D'}));
  }

  void writeWithPortClosedSendsNothing() {
    Fixture f;
    Click(f.page, id::kWrite);
    QVERIFY(f.pty.MasterQuiet(50));
    QCOMPARE(f.LastStatus(), QString::fromUtf8("串口未打开"));
  }

  // A combo left without an entry (by a reply outside its list) refuses the write.
  void refusedWrites_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("field");
    QTest::newRow("breathing time") << id::kBreathingTime << U("呼吸时间:");
    QTest::newRow("power") << id::kPower << U("发送功率:");
  }
  void refusedWrites() {
    QFETCH(int, control);
    QFETCH(QString, field);
    Fixture f;
    QVERIFY(f.Open());
    // Entry 7 leaves either combo with nothing selected, yet the call itself reports success, so
    // the refusal has to come from the write.
    QVERIFY(f.page.SelectComboEntry(control, 7));
    Click(f.page, id::kWrite);
    QCOMPARE(f.warnings.size(), std::size_t{1});
    QVERIFY2(f.warnings[0].startsWith(field), qPrintable(f.warnings[0]));
    QVERIFY(f.pty.MasterQuiet(50));
    QCOMPARE(f.status.size(), 0);
  }

  // Both 0xE1 and 0xE2 carry the parameters in the write layout and fill every control but
  // the version box.
  void parameterReplies_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<std::uint8_t>("alarmByte");
    QTest::newRow("0xE2, alarm 2") << 0xE2 << std::uint8_t{2};
    QTest::newRow("0xE1, alarm 0") << 0xE1 << std::uint8_t{0};
  }
  void parameterReplies() {
    QFETCH(int, code);
    QFETCH(std::uint8_t, alarmByte);
    Fixture f;
    f.page.SetControlText(id::kVersion, "V1");
    // The switch starts opposite to what the reply says.
    f.page.SetChecked(alarmByte ? id::kAlarmOff : id::kAlarmOn, true);
    f.page.SetChecked(alarmByte ? id::kAlarmOn : id::kAlarmOff, false);
    // Laid out like the default payload. 0x2A is 42, shown with eight digits; 0x75A0 is 30112, and
    // 30112 / 64 = 470.50; power 2 is Level3. 0xFF9C shows as 65436, so the temperature is read
    // unsigned and not as -100. The breathing pair 0B 07 shows 32ms, the same entry that is
    // written as 0C 08, so two pairs lead to one entry.
    const Bytes p = {0x00, 0x00,      0x00, 0x2A, 0x75, 0xA0, 0x13, 0x0B, 0x07, 0xFF,
                     0x02, alarmByte, 0x01, 0x2C, 0xFF, 0x9C, 0x00, 0x00, 0xB4, 0x42,
                     0x00, 0x00,      0x00, 0x3F, 0x00, 0x00, 0xA0, 0xBF};
    f.Arrive(static_cast<std::uint8_t>(code), p);
    const std::pair<int, const char*> shown[] = {
        {id::kNodeAddress, "00000042"},   {id::kFrequency, "470.50"}, {id::kBreathingTime, "32ms"},
        {id::kNetworkAddress, "255"},     {id::kPower, "Level3"},     {id::kCollectionTime, "300"},
        {id::kTemperatureAlarm, "65436"}, {id::kXAlarm, "90.00"},     {id::kYAlarm, "0.50"},
        {id::kZAlarm, "-1.25"},           {id::kVersion, "V1"}};
    for (const auto& [control, text] : shown) QCOMPARE(f.Shown(control), U(text));
    // Any nonzero byte has to count as on: the 0xE2 row sends 2, while the page itself writes 1.
    QCOMPARE(f.page.IsChecked(id::kAlarmOn), alarmByte != 0);
    QCOMPARE(f.page.IsChecked(id::kAlarmOff), alarmByte == 0);
    QCOMPARE(f.LastStatus(), QString("Successful!"));

    // The switch still works as one group after the reply set it.
    auto* on = qobject_cast<QRadioButton*>(f.page.Control(id::kAlarmOn));
    auto* off = qobject_cast<QRadioButton*>(f.page.Control(id::kAlarmOff));
    (alarmByte ? off : on)->click();
    // The click went to the button the reply had left unchecked. Had the reply broken the group,
    // both would now be checked and the two states equal.
    QVERIFY(on->isChecked() != off->isChecked());
  }

  void versionReply() {
    Fixture f;
    f.Arrive(0xE3, TextPayload("SHAKE-1.4"));
    QCOMPARE(f.page.ControlText(id::kVersion), QString("SHAKE-1.4"));
  }

  // In the 600-pixel main window every text shows whole.
  void layoutFitsTheToolsWidth() {
    TempSettings settings;
    ClockedSession session;
    PageWindow s(session, Page::Vibration);
    s.view.Pacer().Stop();
    // Widths and clipped texts mean something only once the window is really on screen, so the
    // test waits for that before going on.
    QVERIFY(QTest::qWaitForWindowExposed(&s.frame));
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    s.view.OnSensorPage(Page::Vibration);
    Tick(s.view, 20);
    QCOMPARE(s.view.ShownPage(), 5);
    // Lets pending layout and paint events run, so that the measurements and the screenshot see
    // the settled page.
    QApplication::processEvents();
    QCOMPARE(s.frame.width(), 600);
    QCOMPARE(ClippedTexts(s.page), QStringList());
    SaveScreenshot(s.frame, "screenshot-vibration.png");
  }
};

TARNWICK_QTEST(VibrationPageTest)
#include "vibration_page_qtest.moc"
