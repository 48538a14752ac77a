// A page shows a read-back's keyed values in the widgets of their side: every described setting
// has its widget, a value reaches only its own side's widget (the liquid-level page has a
// "period" on both), a combo without the entry shows none, the on/off pair follows its value,
// and version and signal texts land in their boxes.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "gui/fake_sink.h"
#include "pages/angle_page.h"
#include "pages/field_controls.h"
#include "pages/humidity_page.h"
#include "pages/level_page.h"
#include "pages/page_factory.h"
#include "pages/smoke_page.h"
#include "pages/vibration_page.h"
#include "protocol/control_ids.h"
#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"
#include "qt_test_registry.h"
#include "widgets/ip_address_edit.h"

using namespace tarnwick;
using tarnwick::testing::FakeSink;

namespace {

// Builds each kind of sensor page over a FakeSink, puts keyed texts into one side with ShowValues,
// and checks the result through ReadValues or straight from the widgets. The schema functions
// supply the expected keys and defaults, so the looping tests follow the described settings
// without a list of their own. The lookup helpers turn a missing or wrongly typed widget into a
// value that no test expects, so a wrong id fails a comparison. Pages take the sink by reference,
// which is why every test declares it before the page.
std::unique_ptr<SensorPage> MakePage(TerminalKind kind, CommandSink& sink) {
  return std::unique_ptr<SensorPage>(NewSensorPage(kind, sink, nullptr));
}

QString EditText(const SensorPage& page, int id) {
  auto* edit = qobject_cast<QLineEdit*>(page.Control(id));
  return edit ? edit->text() : QStringLiteral("<none>");
}

// Qt itself uses -1 for a combo without a selection, so a missing combo gives -2; otherwise a
// check for -1 would pass on a widget that is not there.
int ComboIndex(const SensorPage& page, int id) {
  auto* combo = qobject_cast<QComboBox*>(page.Control(id));
  return combo ? combo->currentIndex() : -2;
}

// A value of the field other than the one its page opens with.
std::string OtherValue(const SettingField& field) {
  switch (field.type) {
    case FieldType::Combo:
      // The last entry differs from the opening one only while the page opens with an earlier
      // entry.
      return std::string(field.entries.back());
    case FieldType::Switch:
      return kSwitchOff;
    case FieldType::ServerAddress:
      return "10.1.2.3";
    case FieldType::HexBytes:
      return "01 02";
    case FieldType::Decimal:
    case FieldType::Frequency:
      return "470.5";
    default:
      return "12";
  }
}

}  // namespace

// Qt Test runs each private slot as a test of its own. A failed check returns from the slot at
// once, so the loops over kinds stop at the first mismatch.
class PageValuesTest : public QObject {
  Q_OBJECT
 private slots:
  void everyDescribedSettingHasItsWidget() {
    FakeSink sink;
    for (TerminalKind kind : kTerminalKinds) {
      const auto page = MakePage(kind, sink);
      for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
        for (const SettingField& field : SectionFields(kind, side)) {
          QWidget* widget = page->FieldWidget(side, field.key);
          QVERIFY2(widget, field.key.data());
          // The object name is the control id in decimal, so an id of 1005 would need the name
          // "1005". This ties the lookup by key to the lookup by id.
          QCOMPARE(widget->objectName(), QString::number(FieldControl(kind, side, field.key)));
        }
      }
      // An unknown key must give null and not some fallback widget.
      QVERIFY(!page->FieldWidget(RadioSide::Lora, "no_such_key"));
    }
  }

  // The server address is left out: its control opens empty (or with the program's setting),
  // while a settings file takes 0.0.0.0 for it.
  void aPageOpensWithTheDescribedValues() {
    FakeSink sink;
    for (TerminalKind kind : kTerminalKinds) {
      const auto page = MakePage(kind, sink);
      for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
        FieldValues read = page->ReadValues(side);
        FieldValues described = DefaultSection(kind, side);
        // Erased from both maps so that they stay comparable; sides without a server address pass
        // through the same two lines.
        read.erase("server_address");
        described.erase("server_address");
        QCOMPARE(read, described);
      }
    }
  }

  void valuesReadBackAsTheyWereShown() {
    FakeSink sink;
    for (TerminalKind kind : kTerminalKinds) {
      const auto page = MakePage(kind, sink);
      for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
        FieldValues shown;
        for (const SettingField& field : SectionFields(kind, side)) {
          // Every described key gets an entry, because the comparison below is of whole maps: a
          // key that is missing or extra on reading fails too.
          shown[std::string(field.key)] = OtherValue(field);
        }
        page->ShowValues(side, shown);
        QCOMPARE(page->ReadValues(side), shown);
      }
    }
  }

  void aComboWithoutSelectionAndAnEmptyServerFieldReadAsEmpty() {
    FakeSink sink;
    SmokePage page(sink);
    page.ShowValues(RadioSide::Lora, {{"power", ""}});
    // The key must still be present with an empty text, since at() throws on a missing one.
    QCOMPARE(page.ReadValues(RadioSide::Lora).at("power"), std::string());
    auto* server = qobject_cast<IpAddressEdit*>(page.Control(smoke_ids::kNbServerIp));
    QVERIFY(server);
    server->SetText(QStringLiteral("10.1.2.3"));
    auto* second = server->findChild<QLineEdit*>(QStringLiteral("field1"));
    QVERIFY(second);
    second->clear();
    QCOMPARE(page.ReadValues(RadioSide::Nb).at("server_address"), std::string("10..2.3"));
  }

  void valuesReachOnlyTheirSide() {
    FakeSink sink;
    LevelPage page(sink);
    // The map is partial on purpose and holds a key that no page has, which must be ignored
    // without stopping the other values.
    page.ShowValues(RadioSide::Nb, {{"period", "256"},
                                    {"server_address", "192.168.0.1"},
                                    {"device_model", ""},
                                    {"line_speed", "115200"},
                                    {"no_such_key", "x"}});
    QCOMPARE(EditText(page, level_ids::kNbPeriod), QStringLiteral("256"));
    // Both sides have a "period"; the LoRa one must keep its opening 1 while NB shows 256.
    QCOMPARE(EditText(page, level_ids::kPeriod), QStringLiteral("1"));
    auto* server = qobject_cast<IpAddressEdit*>(page.Control(level_ids::kNbServerIp));
    QVERIFY(server);
    QCOMPARE(server->Text(), QStringLiteral("192.168.0.1"));
    QCOMPARE(ComboIndex(page, level_ids::kNbDeviceModel), -1);
    QCOMPARE(ComboIndex(page, level_ids::kDeviceModel), 0);
    QCOMPARE(ComboIndex(page, level_ids::kNbLineSpeed), 7);

    // The leading zeros must survive, so the address is shown as text and not as a number. "无" has
    // to match entry 0; an unmatched text would leave the combo at -1.
    page.ShowValues(RadioSide::Lora, {{"node_address", "00004321"}, {"device_model", "无"}});
    QCOMPARE(EditText(page, level_ids::kDeviceAddress), QStringLiteral("00004321"));
    QCOMPARE(EditText(page, level_ids::kNbDeviceAddress), QStringLiteral("0"));
    QCOMPARE(ComboIndex(page, level_ids::kDeviceModel), 0);
  }

  void alarmSwitchChecksOneButtonOfThePair() {
    FakeSink sink;
    VibrationPage page(sink);
    auto* on = qobject_cast<QAbstractButton*>(page.Control(vibration_ids::kAlarmOn));
    auto* off = qobject_cast<QAbstractButton*>(page.Control(vibration_ids::kAlarmOff));
    QVERIFY(on && off);
    page.ShowValues(RadioSide::Lora, {{"alarm_on", "false"}, {"x_alarm", "-1.25"}});
    QVERIFY(!on->isChecked());
    QVERIFY(off->isChecked());
    QCOMPARE(EditText(page, vibration_ids::kXAlarm), QStringLiteral("-1.25"));
    // Only the switch is given this time, and the pair must flip from off to on.
    page.ShowValues(RadioSide::Lora, {{"alarm_on", "true"}});
    QVERIFY(on->isChecked());
    QVERIFY(!off->isChecked());
  }

  void versionAndSignalTextsLandInTheirBoxes() {
    FakeSink sink;
    LevelPage level(sink);
    level.ShowVersion(RadioSide::Lora, QStringLiteral("L-1"));
    level.ShowVersion(RadioSide::Nb, QStringLiteral("N-2"));
    QCOMPARE(EditText(level, level_ids::kVersion), QStringLiteral("L-1"));
    QCOMPARE(EditText(level, level_ids::kNbVersion), QStringLiteral("N-2"));

    SmokePage smoke(sink);
    smoke.ShowVersion(RadioSide::Nb, QStringLiteral("NB-2.0.1"));
    // Version and signal share this one box on the smoke page, so the later text replaces the
    // earlier.
    QCOMPARE(EditText(smoke, smoke_ids::kVersionOrSignal), QStringLiteral("NB-2.0.1"));
    smoke.ShowSignal(QStringLiteral("23"));
    QCOMPARE(EditText(smoke, smoke_ids::kVersionOrSignal), QStringLiteral("23"));

    HumidityPage humidity(sink);
    humidity.ShowVersion(RadioSide::Lora, QStringLiteral("T-3"));
    QCOMPARE(EditText(humidity, humidity_ids::kVersion), QStringLiteral("T-3"));
  }
};

// The moc include has to come after the class, because the generated code needs its full
// definition.
TARNWICK_QTEST(PageValuesTest)
#include "page_values_qtest.moc"
