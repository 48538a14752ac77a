// The liquid-level page: its controls and defaults, what may be typed, the frames its buttons
// send (read on a pseudo-terminal), the version boxes they empty, and refused writes.
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "fonts.h"
#include "gui/fake_sink.h"
#include "level_fixture.h"
#include "qt_test_registry.h"
#include "widgets/record_list.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace id = tarnwick::level_ids;

namespace {

// Every input of the page with its label and default; combos by selected entry text.
struct Field {
  int control;
  // Label and value are UTF-8 literals turned into QStrings by U(). The label has to match
  // exactly, its colon included.
  const char* label;
  const char* value;
};
const Field kFields[] = {
    {id::kFrequency, "发送频率:", "434"},
    {id::kBreathingTime, "呼吸时间:", "32ms"},
    {id::kDeviceAddress, "设备地址:", "0"},
    {id::kNetworkAddress, "网络地址:", "0"},
    {id::kPower, "发送功率:", "Level7"},
    {id::kPeriod, "周期(分钟):", "1"},
    {id::kDeviceModel, "设备型号:", "无"},
    {id::kSensorCommand, "传感命令:", "01 03 00 04 00 01 C5 CB"},
    {id::kPowerOnTime, "供电时长:", "5"},
    {id::kLineSpeed, "串口速率:", "9600"},
    {id::kLineParity, "串口效验:", "NO"},
    {id::kVersion, "固件版本:", ""},
    {id::kNbDeviceAddress, "设备地址:", "0"},
    {id::kNbDeviceModel, "设备型号:", "无"},
    {id::kNbPeriod, "周期(分钟):", "1"},
    {id::kNbPowerOnTime, "供电时长:", "5"},
    {id::kNbLineSpeed, "串口速率:", "9600"},
    {id::kNbLineParity, "串口效验:", "NO"},
    {id::kNbServerIp, "ip地址:", "0.0.0.0"},
    {id::kNbRemotePort, "远程端口:", "6666"},
    {id::kNbSensorCommand, "传感命令:", "01 03 00 04 00 01 C5 CB"},
    {id::kNbVersion, "固件版本:", ""},
};

// The payload is 0x1B = 27 bytes: a 4-byte address, 7 bytes of radio settings, period, model, a
// count with the 8 command bytes it announces, then power-on time, speed and parity. The byte
// before 0x16 is the low byte of the sum of everything ahead of it; the sum here is 0x8CB, hence
// CB.
const Bytes kLoraDefaultFrame = {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB3, 0xE1, 0x1B, 0x00, 0x00,
                                 0x00, 0x00, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00, 0x06, 0x00,
                                 0x01, 0x00, 0x08, 0x01, 0x03, 0x00, 0x04, 0x00, 0x01, 0xC5,
                                 0xCB, 0x00, 0x05, 0x03, 0x00, 0xCB, 0x16};
const Bytes kNbFrame10123 = {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB3, 0xD1, 0x1A, 0x00,
                             0x00, 0x00, 0x00, 0x0A, 0x01, 0x02, 0x03, 0x1A, 0x0A,
                             0x00, 0x01, 0x00, 0x08, 0x01, 0x03, 0x00, 0x04, 0x00,
                             0x01, 0xC5, 0xCB, 0x00, 0x05, 0x03, 0x00, 0xD6, 0x16};

// The range is half-open: BytesOf(0, 3) is 00 01 02, the same bytes that the text of CommandOf(3)
// spells.
Bytes BytesOf(int from, int to) {
  Bytes out;
  for (int i = from; i < to; ++i) out.push_back(static_cast<std::uint8_t>(i));
  return out;
}
// A braced part such as {0x08} is a Bytes holding that one byte, since list initialisation prefers
// the elements to a size. Counts and single fields can therefore stand between longer blocks.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Address 0, then 6C 80 12 for 434; the next to last byte is network address 0, and the last is
// the power combo's index, 6 for Level7.
const Bytes kLoraRadioDefault = {0x00, 0x00, 0x00, 0x00, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00, 0x06};
const Bytes kNbHead = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x1A, 0x0A, 0x00, 0x01, 0x00};

}  // namespace

// QTest::addColumn and QFETCH carry Bytes through Qt's meta-type system. The macro specialises a
// global template, so it has to stay outside every namespace.
Q_DECLARE_METATYPE(tarnwick::testing::Bytes)

class LevelPageTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this slot once, before the first test function.
  void initTestCase() { InstallFonts(); }

  // The fixture's empty settings folder is in place before its view is built, so the values seen
  // are the built-in defaults and not those of whoever runs the test.
  void controlsLabelsAndDefaults() {
    Fixture f;
    const auto labels = BuddyLabels(f.page);
    for (const Field& field : kFields) {
      const QString name = QString::number(field.control);
      QVERIFY2(f.page.Control(field.control), qPrintable(name));
      // A failed QCOMPARE leaves the test function, so this check also keeps labels.at() below
      // from throwing when a control has no label.
      QCOMPARE(labels.count(field.control), std::size_t{1});
      QCOMPARE(labels.at(field.control), U(field.label));
      QCOMPARE(Shown(f.page, field.control), U(field.value));
    }
    // Combo lists, in order; parity is not the serial settings page's order.
    const std::pair<int, QStringList> lists[] = {
        {id::kBreathingTime, {"2ms", "4ms", "8ms", "16ms", "32ms", "64ms"}},
        {id::kPower, {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7"}},
        {id::kDeviceModel, {U("无"), "MX-40kq20V3TNP2L4Q8"}},
        {id::kNbDeviceModel, {U("无"), "MX-40kq20V3TNP2L4Q8"}},
        {id::kLineSpeed, {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}},
        {id::kNbLineSpeed, {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}},
        {id::kLineParity, {"NO", "EVEN", "ODD"}},
        {id::kNbLineParity, {"NO", "EVEN", "ODD"}},
    };
    // The order matters beyond looks: the write frames carry a combo's index, so 9600 has to stay
    // entry 3 and ODD entry 2. Comparing the whole list also catches an added entry.
    for (const auto& [control, items] : lists) {
      QComboBox* combo = f.Combo(control);
      QVERIFY(combo);
      QStringList shown;
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
      QCOMPARE(shown, items);
    }
    const std::pair<int, const char*> buttons[] = {
        {id::kReadVersion, "读版本"},  {id::kWrite, "写配置"},
        {id::kRead, "读配置"},         {id::kReset, "复位设备"},
        {id::kEnterUpgrade, "进升级"}, {id::kNbReadVersion, "读版本"},
        {id::kNbWrite, "写配置"},      {id::kNbRead, "读配置"},
        {id::kNbReset, "复位设备"},    {id::kNbEnterUpgrade, "进升级"},
        {id::kNbFota, "FOTA"},
    };
    for (const auto& [control, text] : buttons) {
      auto* button = qobject_cast<QPushButton*>(f.page.Control(control));
      QVERIFY(button);
      QCOMPARE(button->text(), U(text));
    }
    QStringList groups;
    for (const QGroupBox* g : f.page.findChildren<QGroupBox*>()) groups << g->title();
    // This compares titles in the order findChildren returns them, so a third group box or a
    // swapped pair fails too.
    QCOMPARE(groups, (QStringList{U("LORA参数配置区:"), U("NB参数配置区:")}));
    QVERIFY(f.page.Records());
    QCOMPARE(f.page.Records()->objectName(), QString("1010"));
  }

  void serverAddressComesFromTheSettings() {
    TempSettings settings;
    // The address is stored before the page is constructed, and nothing asks the page to reload
    // afterwards.
    settings.Set(kLevelServerKey, "10.1.2.3");
    FakeSink sink;
    LevelPage page(sink);
    QCOMPARE(qobject_cast<IpAddressEdit*>(page.Control(id::kNbServerIp))->Text(),
             QString("10.1.2.3"));
  }

  // Digit edits take only digits when typed; the frequency digits and one point, up to the
  // seven characters of "1023.99", so a reply's "470.50" can be typed as well.
  void typingIntoDigitEdits() {
    Fixture f;
    QLineEdit* frequency = f.Edit(id::kFrequency);
    frequency->clear();
    // Refused keys are skipped one by one: x goes, the second point goes, and after "470.501" the
    // seven characters are used up, so the last 2 and 3 go as well.
    QTest::keyClicks(frequency, "4x70.5.0123");
    QCOMPARE(frequency->text(), QString("470.501"));
    frequency->setText("1023.99");
    QCOMPARE(frequency->text(), QString("1023.99"));
    // The text already has seven characters, so a further digit changes nothing.
    QTest::keyClick(frequency, Qt::Key_9);
    QCOMPARE(frequency->text(), QString("1023.99"));

    QLineEdit* period = f.Edit(id::kPeriod);
    period->clear();
    QTest::keyClicks(period, "-14a40");
    QCOMPARE(period->text(), QString("1440"));
    // The sensor command takes any text; the NB version box too.
    QLineEdit* command = f.Edit(id::kSensorCommand);
    command->clear();
    QTest::keyClicks(command, "c5 cb");
    QCOMPARE(command->text(), QString("c5 cb"));
  }

  void loraWriteWithDefaultsSendsTheFrame() {
    Fixture f;
    QVERIFY(f.Open());
    Click(f.page, id::kWrite);
    // ReadFrame takes the length from the frame's own eighth byte, so a wrong length byte shows up
    // as a short or cut frame here.
    QCOMPARE(ReadFrame(f.pty), kLoraDefaultFrame);
    QCOMPARE(f.LastStatus(), QString("...."));
  }

  void nbWriteSendsTheFrameAndEmptiesTheLoraVersion() {
    Fixture f;
    QVERIFY(f.Open());
    f.Ip()->SetFields({10, 1, 2, 3});
    f.page.SetControlText(id::kVersion, "V1");
    f.page.SetControlText(id::kNbVersion, "NB1");
    Click(f.page, id::kNbWrite);
    QCOMPARE(ReadFrame(f.pty), kNbFrame10123);
    QCOMPARE(f.page.ControlText(id::kVersion), QString());
    // An NB write empties the other area's version box and leaves its own alone.
    QCOMPARE(f.page.ControlText(id::kNbVersion), QString("NB1"));
    QCOMPARE(f.LastStatus(), QString("...."));
  }

  // Non-default values: the payload bytes each write carries. Settings are "id=text", a
  // combo's by its entry text.
  void writePayloads_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<Bytes>("payload");
    // Power-on time 5 in two bytes, speed index 3 for 9600, parity index 0 for NO.
    const Bytes tail = {0x00, 0x05, 0x03, 0x00};
    const Bytes loraMid = {0x00, 0x01, 0x00};  // period 1, model 0
    // Puts the unchanged radio block in front, so only a row that alters a radio field has to
    // spell that block out.
    auto lora = [](const Bytes& afterRadio) { return Cat({kLoraRadioDefault, afterRadio}); };
    // Against the default only the three frequency bytes move, from 6C 80 12 to 75 80 13.
    QTest::newRow("frequency 470")
        << id::kWrite << QStringList{"1005=470"}
        << Cat({{0x00, 0x00, 0x00, 0x00, 0x75, 0x80, 0x13, 0x0C, 0x08, 0x00, 0x06},
                loraMid,
                {0x08},
                kDefaultCommand,
                tail});
    // 1440 is 0x05A0, sent high byte first.
    QTest::newRow("period 1440") << id::kWrite << QStringList{"1008=1440"}
                                 << lora(Cat({{0x05, 0xA0, 0x00, 0x08}, kDefaultCommand, tail}));
    QTest::newRow("power-on 300")
        << id::kWrite << QStringList{"1022=300"}
        << lora(Cat({loraMid, {0x08}, kDefaultCommand, {0x01, 0x2C, 0x03, 0x00}}));
    QTest::newRow("parity EVEN")
        << id::kWrite << QStringList{"1024=EVEN"}
        << lora(Cat({loraMid, {0x08}, kDefaultCommand, {0x00, 0x05, 0x03, 0x01}}));
    QTest::newRow("model, speed 115200")
        << id::kWrite << QStringList{"1009=MX-40kq20V3TNP2L4Q8", "1023=115200"}
        << lora(Cat({{0x00, 0x01, 0x01, 0x08}, kDefaultCommand, {0x00, 0x05, 0x07, 0x00}}));
    QTest::newRow("lower case, no spaces") << id::kWrite << QStringList{"1007=01030004 0001c5cb"}
                                           << lora(Cat({loraMid, {0x08}, kDefaultCommand, tail}));
    // Seven digits make three pairs, 12 34 56; the lone 7 is left out and the count is 3.
    QTest::newRow("odd digit dropped") << id::kWrite << QStringList{"1007=1234567"}
                                       << lora(Cat({loraMid, {0x03, 0x12, 0x34, 0x56}, tail}));
    QTest::newRow("empty command")
        << id::kWrite << QStringList{"1007="} << lora(Cat({loraMid, {0x00}, tail}));
    // The LoRa count byte holds 32 as 0x20. The NB rows below part from this at the same length.
    QTest::newRow("LoRa 32 bytes whole") << id::kWrite << QStringList{"1007=" + CommandOf(32)}
                                         << lora(Cat({loraMid, {0x20}, BytesOf(0, 32), tail}));
    QTest::newRow("NB parity ODD")
        << id::kNbWrite << QStringList{"1034=ODD"}
        << Cat({kNbHead, {0x08}, kDefaultCommand, {0x00, 0x05, 0x03, 0x02}});
    QTest::newRow("NB empty command")
        << id::kNbWrite << QStringList{"1017="} << Cat({kNbHead, {0x00}, tail});
    QTest::newRow("NB 31 bytes whole") << id::kNbWrite << QStringList{"1017=" + CommandOf(31)}
                                       << Cat({kNbHead, {0x1F}, BytesOf(0, 31), tail});
    QTest::newRow("NB 32 bytes: count 0")
        << id::kNbWrite << QStringList{"1017=" + CommandOf(32)} << Cat({kNbHead, {0x00}, tail});
    // The NB count starts again at 32: 31 gives 1F, 32 gives 0 and 33 gives 1. Only as many
    // command bytes follow as the count says, here the single 00.
    QTest::newRow("NB 33 bytes: count 1") << id::kNbWrite << QStringList{"1017=" + CommandOf(33)}
                                          << Cat({kNbHead, {0x01, 0x00}, tail});
    // 12345 is 0x3039 in the four address bytes, port 258 is 01 02, and power-on time 300 is 01
    // 2C.
    QTest::newRow("NB address, port, period, power-on")
        << id::kNbWrite << QStringList{"1015=12345", "1026=258", "1019=1440", "1028=300"}
        << Cat({{0x00, 0x00, 0x30, 0x39, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x05, 0xA0, 0x00,
                 0x08},
                kDefaultCommand,
                {0x01, 0x2C, 0x03, 0x00}});
  }
  void writePayloads() {
    QFETCH(int, button);
    QFETCH(QStringList, settings);
    QFETCH(Bytes, payload);
    Fixture f;
    QVERIFY(f.Open());
    for (const QString& setting : settings) {
      const int control = setting.section('=', 0, 0).toInt();
      // Takes everything after the first equals sign, so "1007=" gives an empty text and clears
      // the edit.
      const QString text = setting.section('=', 1);
      if (QComboBox* combo = f.Combo(control)) {
        combo->setCurrentIndex(combo->findText(text));
        // findText gives -1 for an unknown entry, which would leave the combo empty; this catches
        // a mistyped row before the click.
        QVERIFY(combo->currentIndex() >= 0);
      } else {
        QVERIFY(f.page.SetControlText(control, text));
      }
    }
    Click(f.page, button);
    const Bytes frame = ReadFrame(f.pty);
    // The frame is checked first, so that the at() calls below do not run on an empty or cut one.
    QVERIFY(CheckFrame(frame).has_value());
    QCOMPARE(frame.at(5), std::uint8_t{0xB3});
    QCOMPARE(frame.at(6), std::uint8_t(button == id::kWrite ? 0xE1 : 0xD1));
    QCOMPARE(PayloadOf(frame), payload);
    QVERIFY(f.warnings.empty());
  }

  // The commands without an encoded payload: their frame, and which version boxes they empty,
  // with the port open and with it closed.
  void plainCommands_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<Bytes>("frame");
    QTest::addColumn<bool>("loraVersionKept");
    QTest::addColumn<bool>("nbVersionKept");
    // The caller supplies the checksum, so a row does not depend on the code under test. Up to
    // 0xB3 the bytes add up to 0x50D; with E3, 01 and 00 that is 0x5F1, hence F1.
    auto plain = [](std::uint8_t code, std::uint8_t sum) {
      return Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB3, code, 0x01, 0x00, sum, 0x16};
    };
    QTest::newRow("读版本 LoRa") << id::kReadVersion << plain(0xE3, 0xF1) << false << true;
    QTest::newRow("读配置 LoRa") << id::kRead << plain(0xE2, 0xF0) << true << true;
    QTest::newRow("复位设备 LoRa") << id::kReset << plain(0xE4, 0xF2) << true << true;
    // The payload here is the two guard bytes A5 5A, the values used when the settings hold none.
    QTest::newRow("进升级 LoRa") << id::kEnterUpgrade << Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB3,
                                                               0xE5, 0x02, 0xA5, 0x5A, 0xF3, 0x16}
                                 << true << true;
    // The only command here that empties both boxes. The other NB commands empty just the LoRa
    // box, while LoRa read, reset and upgrade touch neither.
    QTest::newRow("读版本 NB") << id::kNbReadVersion << plain(0xD3, 0xE1) << false << false;
    QTest::newRow("读配置 NB") << id::kNbRead << plain(0xD2, 0xE0) << false << true;
    QTest::newRow("复位设备 NB") << id::kNbReset << plain(0xD4, 0xE2) << false << true;
    QTest::newRow("进升级 NB") << id::kNbEnterUpgrade << plain(0xD5, 0xE3) << false << true;
  }
  void plainCommands() {
    QFETCH(int, button);
    QFETCH(Bytes, frame);
    QFETCH(bool, loraVersionKept);
    QFETCH(bool, nbVersionKept);
    // A fresh fixture per round keeps the port, the boxes and the status count of one round out of
    // the next.
    for (const bool open : {true, false}) {
      Fixture f;
      if (open) QVERIFY(f.Open());
      f.page.SetControlText(id::kVersion, "123");
      f.page.SetControlText(id::kNbVersion, "NB-1");
      Click(f.page, button);
      if (open) {
        QCOMPARE(ReadFrame(f.pty), frame);
      } else {
        QVERIFY(f.pty.MasterQuiet(50));
      }
      // The expectation is the same for both rounds: the boxes are emptied even when the closed
      // port lets nothing out.
      QCOMPARE(f.page.ControlText(id::kVersion), loraVersionKept ? QString("123") : QString());
      QCOMPARE(f.page.ControlText(id::kNbVersion), nbVersionKept ? QString("NB-1") : QString());
      QCOMPARE(f.status.size(), 1);
      QCOMPARE(f.LastStatus(), open ? QString("....") : QString::fromUtf8("串口未打开"));
    }
  }

  void writesWithPortClosedSendNothingAndSaySo() {
    Fixture f;
    f.page.SetControlText(id::kVersion, "123");
    Click(f.page, id::kWrite);
    Click(f.page, id::kNbWrite);
    QVERIFY(f.pty.MasterQuiet(50));
    QCOMPARE(f.status.size(), 2);
    QCOMPARE(f.LastStatus(), QString::fromUtf8("串口未打开"));
    // Both clicks come before this check, so it shows only the result of the pair.
    QCOMPARE(f.page.ControlText(id::kVersion), QString());
    // A closed port is told through the status text, not through a message as a refused value is.
    QVERIFY(f.warnings.empty());
  }

  void upgradeGuardComesFromTheSettings() {
    TempSettings settings;
    // The text is read as hex digits: "1234" becomes the bytes 12 34 in place of A5 5A, and the
    // sum becomes 0x63A, hence 3A.
    settings.Set(kUpgradeGuardKey, "1234");
    Session session;
    LevelPage page(session);
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    Click(page, id::kEnterUpgrade);
    QCOMPARE(ReadFrame(pty),
             (Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB3, 0xE5, 0x02, 0x12, 0x34, 0x3A, 0x16}));
  }

  // Refused writes: a message naming the field, nothing sent, nothing else touched.
  void refusedWrites_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("text");  // ignored for a combo: left with no entry
    QTest::addColumn<QString>("field");
    QTest::newRow("breathing time, none") << id::kWrite << id::kBreathingTime << ""
                                          << "呼吸时间:";
    QTest::newRow("power, none") << id::kWrite << id::kPower << ""
                                 << "发送功率:";
    QTest::newRow("speed, none") << id::kWrite << id::kLineSpeed << ""
                                 << "串口速率:";
    QTest::newRow("parity, none") << id::kWrite << id::kLineParity << ""
                                  << "串口效验:";
    QTest::newRow("model, none") << id::kWrite << id::kDeviceModel << ""
                                 << "设备型号:";
    QTest::newRow("command not hex") << id::kWrite << id::kSensorCommand << "01 0G"
                                     << "传感命令:";
    // One byte past the limit. Shorter commands are accepted, as the 32 and 33 byte rows of
    // writePayloads show.
    QTest::newRow("command over 64 bytes")
        << id::kWrite << id::kSensorCommand << CommandOf(65) << "传感命令:";
    QTest::newRow("NB command not hex") << id::kNbWrite << id::kNbSensorCommand << "zz"
                                        << "传感命令:";
    QTest::newRow("NB parity, none") << id::kNbWrite << id::kNbLineParity << ""
                                     << "串口效验:";
    QTest::newRow("NB model, none") << id::kNbWrite << id::kNbDeviceModel << ""
                                    << "设备型号:";
  }
  void refusedWrites() {
    QFETCH(int, button);
    QFETCH(int, control);
    QFETCH(QString, text);
    QFETCH(QString, field);
    Fixture f;
    QVERIFY(f.Open());
    // A marker: accepted NB writes empty this box, so finding it intact at the end shows that the
    // refusal came first.
    f.page.SetControlText(id::kVersion, "123");
    if (f.Combo(control)) {
      QVERIFY(f.page.SelectComboEntry(control, 99));  // as a reply outside the list does
    } else {
      f.page.SetControlText(control, text);
    }
    Click(f.page, button);
    QCOMPARE(f.warnings.size(), std::size_t{1});
    // Only the start is compared, so the wording after the field's label may change freely.
    QVERIFY2(f.warnings[0].startsWith(field), qPrintable(f.warnings[0]));
    QVERIFY(f.pty.MasterQuiet(50));
    // Not even the "...." of a sent command may appear, although the port is open.
    QCOMPARE(f.status.size(), 0);
    QCOMPARE(f.page.ControlText(id::kVersion), QString("123"));
  }
};

TARNWICK_QTEST(LevelPageTest)
#include "level_page_qtest.moc"
