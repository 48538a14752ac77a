// "保存配置" / "载入配置" on the five sensor pages: a round trip per kind through a file, refused
// files that leave every control as it was, refused saves that write nothing, and a cancelled
// dialog.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "fonts.h"
#include "gui/fake_sink.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/angle_page.h"
#include "pages/field_controls.h"
#include "pages/humidity_page.h"
#include "pages/level_page.h"
#include "pages/page_factory.h"
#include "pages/profile_actions.h"
#include "pages/smoke_page.h"
#include "pages/vibration_page.h"
#include "profile/profile_json.h"
#include "protocol/control_ids.h"
#include "protocol/field_schema.h"
#include "qt_test_registry.h"
#include "widgets/ip_address_edit.h"
#include "widgets/record_list.h"

using namespace tarnwick;
using namespace tarnwick::testing;

// Drives saving and loading of a page's settings through its two profile actions, with Harness
// answering the file dialog and collecting the messages. Type fills the controls from the tables
// in ValuesFor, while TableProfile and ValidFile give the same values as a Profile and as JSON,
// which tests alter to get files that must be refused. Snapshot records what a page shows, so
// "nothing changed" is a comparison of two snapshots. The fixture's settings sandbox is its first
// member and so exists before any page. TerminalKind is made a metatype, at global scope as the
// macro requires, so that data tables can hold it.
Q_DECLARE_METATYPE(tarnwick::TerminalKind)

namespace {

// Decodes the literals as UTF-8 explicitly, which the Chinese texts need.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

using Section = std::vector<std::pair<std::string, std::string>>;

// Every key of the kind, each different from what a page just opened shows.
struct KindValues {
  Section lora;
  // Empty for the kinds that have LoRa settings only.
  Section nb;
};

// "power" must stay the last entry, because Radio drops it with pop_back for a kind without that
// setting.
const Section kRadio = {{"frequency", "470.5"},
                        {"breathing_time", "8ms"},
                        {"node_address", "1234"},
                        {"network_address", "7"},
                        {"power", "Level3"}};

// Works on a copy of the shared radio entries and appends the kind's own. For the angle page power
// is false: five entries become four, and angle_deviation makes five again.
Section Radio(Section more, bool power = true) {
  Section s = kRadio;
  if (!power) s.pop_back();
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

KindValues ValuesFor(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Th:
      return {
          Radio({{"collection_time", "15"}, {"temperature_alarm", "-5"}, {"humidity_alarm", "75"}}),
          {}};
    case TerminalKind::Smoke:
      return {
          Radio({{"collection_frequency", "15s"}}),
          {{"device_address", "4321"}, {"server_address", "10.1.2.3"}, {"remote_port", "7777"}}};
    case TerminalKind::Angle:
      return {Radio({{"angle_deviation", "12"}}, false), {}};
    case TerminalKind::Level:
      // Settings that exist on both sides mostly get different values here, such as period 30 for
      // LoRa and 20 for NB, so a value landing on the wrong side shows up.
      return {Radio({{"period", "30"},
                     {"device_model", "MX-40kq20V3TNP2L4Q8"},
                     {"sensor_command", "01 03 00 05 00 02"},
                     {"power_on_time", "9"},
                     {"line_speed", "4800"},
                     {"line_parity", "EVEN"}}),
              {{"device_address", "88"},
               {"server_address", "192.168.7.9"},
               {"remote_port", "5683"},
               {"period", "20"},
               {"device_model", "MX-40kq20V3TNP2L4Q8"},
               {"sensor_command", "02 03 00 01"},
               {"power_on_time", "11"},
               {"line_speed", "115200"},
               {"line_parity", "ODD"}}};
    case TerminalKind::Vibration:
      return {Radio({{"alarm_on", "false"},
                     {"collection_time", "9"},
                     {"temperature_alarm", "70"},
                     {"x_alarm", "1.5"},
                     {"y_alarm", "2.25"},
                     {"z_alarm", "30"}}),
              {}};
  }
  // Reached only for a value outside the listed kinds; the switch has no default label, so a
  // compiler can warn when a new kind lacks its table.
  return {};
}

std::unique_ptr<SensorPage> MakePage(TerminalKind kind, CommandSink& sink) {
  return std::unique_ptr<SensorPage>(NewSensorPage(kind, sink, nullptr));
}

// What the control of a setting shows, as a user reads it.
QString Shown(const SensorPage& page, int id) {
  QWidget* w = page.Control(id);
  // The special widgets are tried first and the rest falls through to ControlText. A switch reads
  // as "on" or "off" for the one button whose id is asked for, not for the pair.
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* ip = qobject_cast<IpAddressEdit*>(w)) return ip->Text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->isChecked() ? "on" : "off";
  return page.ControlText(id);
}

// Sets the controls the way a user would, without the code under test.
void Type(SensorPage& page, TerminalKind kind, RadioSide side, const Section& values) {
  for (const auto& [key, text] : values) {
    const SettingField* field = FindField(kind, side, key);
    // A failed check inside a helper marks the test as failed but returns only from the helper;
    // the calling test goes on.
    QVERIFY2(field, key.c_str());
    QWidget* w = page.FieldWidget(side, field->key);
    const QString value = QString::fromStdString(text);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // findText gives -1 for a text that is not in the list, and that would silently clear the
      // selection, hence the check after it.
      combo->setCurrentIndex(combo->findText(value));
      QVERIFY2(combo->currentIndex() >= 0, key.c_str());
    } else if (auto* ip = qobject_cast<IpAddressEdit*>(w)) {
      QVERIFY(ip->SetText(value));
    } else if (qobject_cast<QAbstractButton*>(w)) {
      // A switch is a pair of buttons, so the one that stands for the value is clicked, as a user
      // would: "false" clicks the off button. The ids are the vibration page's, so a switch on
      // another page would need its own pair here.
      const int other = value == "true" ? vibration_ids::kAlarmOn : vibration_ids::kAlarmOff;
      qobject_cast<QAbstractButton*>(page.Control(other))->click();
    } else {
      auto* edit = qobject_cast<QLineEdit*>(w);
      QVERIFY2(edit, key.c_str());
      edit->setText(value);
    }
  }
}

void TypeAll(SensorPage& page, TerminalKind kind) {
  const KindValues values = ValuesFor(kind);
  Type(page, kind, RadioSide::Lora, values.lora);
  Type(page, kind, RadioSide::Nb, values.nb);
}

// Every edit, combo and check button of the page with what it shows, in a fixed order.
QStringList Snapshot(const SensorPage& page) {
  QStringList out;
  // Two pages of one kind are built the same way and list their children in the same order, which
  // lets the round trip compare snapshots of different pages.
  for (QWidget* w : page.findChildren<QWidget*>()) {
    // The parent's name is added because inner fields such as "field1" of an address control do
    // not say which control they belong to.
    const QString name = w->objectName() + QLatin1Char('/') +
                         (w->parentWidget() ? w->parentWidget()->objectName() : QString());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      out << name + QLatin1Char('=') + edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      out << name + QLatin1Char('=') + combo->currentText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
      out << name + (button->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off"));
    }
  }
  return out;
}

// One message as the page would have shown it: success or refusal, with its text.
struct Outcome {
  bool ok;
  QString text;
};

// Replaces the file dialog and the message box of a page's actions.
struct Harness {
  // Belongs to the page, which must therefore outlive the harness.
  ProfileActions& actions;
  QString path;
  int dialogs = 0;
  std::vector<Outcome> messages;

  // Both hooks capture this harness by address, so it must not be copied or moved, and the actions
  // must not be triggered once it is gone.
  explicit Harness(SensorPage& page) : actions(*page.Profiles()) {
    actions.SetPathChooser([this](QWidget*, ProfileActions::FileMode) {
      // Counted apart from the messages, so a test can tell a dialog that was cancelled from one
      // that never opened.
      ++dialogs;
      return path;
    });
    actions.SetMessageSink([this](QWidget*, bool ok, const QString& text) {
      messages.push_back({ok, text});
    });
  }
  void Save(const QString& to) {
    // The path is set before the trigger because the chooser reads it while the action runs. The
    // slots run directly, so the outcome is there when trigger returns.
    path = to;
    actions.SaveAction()->trigger();
  }
  void Load(const QString& from) {
    path = from;
    actions.LoadAction()->trigger();
  }
  // Without any message this reports a failure with no text instead of reading the back of an
  // empty vector. A refusal check would pass on that too, so such tests first compare the number
  // of messages with 1.
  Outcome Last() const { return messages.empty() ? Outcome{false, {}} : messages.back(); }
};

void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The file is closed by its destructor on return, which flushes the text before a test loads it.
  file.write(text);
}

QByteArray ReadText(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, which never equals the "old" text a test expects
  // to find kept.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kind's profile holding the table's values.
Profile TableProfile(TerminalKind kind) {
  Profile profile = DefaultProfile(kind);
  const KindValues values = ValuesFor(kind);
  for (const auto& [key, text] : values.lora) (*profile.lora)[key] = text;
  // The NB section is dereferenced only inside the loop, so a kind whose table has no NB entries
  // never touches a section it may not have.
  for (const auto& [key, text] : values.nb) (*profile.nb)[key] = text;
  return profile;
}

// A valid file of the kind, as JSON to tamper with.
QJsonObject ValidFile(TerminalKind kind) {
  // Written by the program's own serializer, so a tampered file differs from a valid one only in
  // what the test changes.
  const std::string text = ProfileToJson(TableProfile(kind));
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// The texts of the menu a right click on `widget` opens, which is then closed.
QStringList MenuOn(QWidget& widget) {
  QStringList texts;
  const auto takeMenu = [&texts] {
    // Closing the menu also ends its modal loop; without that sendEvent would not return.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* action : menu->actions()) texts << action->text();
      menu->close();
    }
  };
  // The page's own menu runs modally: it is read from inside its loop.
  QTimer::singleShot(0, takeMenu);
  const QPoint at(5, 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &event);
  // Reads a menu that opened without blocking. After a modal one no popup is left, and the call
  // adds nothing.
  takeMenu();
  return texts;
}

}  // namespace

class ProfileActionsTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;
  // Shared by the pages of all tests; each page is local to its test and is gone before the sink.
  FakeSink sink_;
  // One folder for the whole run. A file name is reused by the rows of a data-driven test, each of
  // which writes it anew.
  QTemporaryDir dir_;

  QString File(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  // Gives a data-driven test one row per kind, named after the kind, so a failure tells which page
  // it was.
  static void KindRows() {
    QTest::addColumn<TerminalKind>("kind");
    for (TerminalKind kind : kTerminalKinds) QTest::newRow(KindName(kind).data()) << kind;
  }

 private slots:
  void initTestCase() {
    InstallFonts();
    // When initTestCase fails, Qt Test runs none of the tests, so they need not check the folder
    // again.
    QVERIFY(dir_.isValid());
  }

  // A right click on the page's background offers the two actions; on the record list, its
  // own menu.
  void rightClickShowsTheMenu_data() { KindRows(); }
  void rightClickShowsTheMenu() {
    QFETCH(TerminalKind, kind);
    auto page = MakePage(kind, sink_);
    page->resize(600, 700);
    page->show();
    // The click position is mapped to the screen and a popup opens there, so the window has to be
    // up first.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QGroupBox* background = page->findChild<QGroupBox*>();
    QVERIFY(background);
    // The click goes to a group box inside the page, and the page's menu must still open from
    // there.
    QCOMPARE(MenuOn(*background), (QStringList{U("保存配置"), U("载入配置"), U("产线模式")}));
    if (RecordList* records = page->Records()) {
      // Sent to the viewport because that is the widget of a scrolling view that lies under the
      // mouse.
      QCOMPARE(MenuOn(*records->viewport()), QStringList{U("清除记录")});
    }
  }

  void roundTrip_data() { KindRows(); }
  void roundTrip() {
    QFETCH(TerminalKind, kind);
    auto source = MakePage(kind, sink_);
    auto target = MakePage(kind, sink_);
    const KindValues values = ValuesFor(kind);
    // The table names every setting of the kind, each unlike a new page's.
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      const Section& section = side == RadioSide::Nb ? values.nb : values.lora;
      // Guards the table itself: a setting added to the schema without a value here fails at this
      // line and not unnoticed later.
      QCOMPARE(section.size(), SectionFields(kind, side).size());
    }
    TypeAll(*source, kind);
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      for (const SettingField& field : SectionFields(kind, side)) {
        const int id = FieldControl(kind, side, field.key);
        // Source and target must differ in every setting before the load; a setting already equal
        // would look restored even if the load skipped it.
        QVERIFY2(Shown(*source, id) != Shown(*target, id), field.key.data());
      }
    }

    const QString path = File("round_trip.json");
    // The source page is only saved and the target only loaded, so the values can reach the target
    // through the file alone.
    Harness saving(*source);
    saving.Save(path);
    QCOMPARE(saving.messages.size(), std::size_t{1});
    QVERIFY2(saving.Last().ok, qPrintable(saving.Last().text));
    QCOMPARE(saving.Last().text, U("保存配置成功!"));

    // The file holds the values as the page showed them.
    const auto loaded = LoadProfile(path.toStdString(), kind);
    QVERIFY(loaded.ok());
    for (const auto& [key, text] : values.lora)
      QCOMPARE(loaded.value().profile.lora->at(key), text);
    for (const auto& [key, text] : values.nb) QCOMPARE(loaded.value().profile.nb->at(key), text);

    Harness loading(*target);
    loading.Load(path);
    QCOMPARE(loading.messages.size(), std::size_t{1});
    QVERIFY2(loading.Last().ok, qPrintable(loading.Last().text));
    QCOMPARE(loading.Last().text, U("载入配置成功!"));
    // Compares every recorded control, so a load that disturbs something beyond the described
    // settings fails as well.
    QCOMPARE(Snapshot(*target), Snapshot(*source));
  }

  // Each refused file: the message names the key and nothing on the page changes.
  void refusedFileChangesNothing_data() {
    QTest::addColumn<TerminalKind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    const auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(); };
    // Takes the object by value, so the shared valid file stays intact for the next row. A key
    // that does not exist yet is added, which the misspelt row relies on.
    const auto with = [](QJsonObject o, const QString& key, const QJsonValue& value) {
      o[key] = value;
      return o;
    };
    const auto without = [](QJsonObject o, const QString& key) {
      o.remove(key);
      return o;
    };
    const QJsonObject th = ValidFile(TerminalKind::Th);
    QTest::newRow("another kind") << TerminalKind::Th << json(ValidFile(TerminalKind::Angle))
                                  << "kind";
    QTest::newRow("unknown format version")
        << TerminalKind::Th << json(with(th, "format_version", 2)) << "format_version";
    QTest::newRow("combo text outside its list")
        << TerminalKind::Th << json(with(th, "power", "Level9")) << "power";
    // The number has eleven digits and exceeds 4294967295, the most that 32 bits hold.
    QTest::newRow("node address out of range")
        << TerminalKind::Th << json(with(th, "node_address", "99999999999")) << "node_address";
    // No key can be named for broken JSON. Every text contains the empty string, so for this row
    // only the check for a non-empty message counts.
    QTest::newRow("not JSON") << TerminalKind::Th << QByteArray("{ \"kind\": \"th\", ") << "";

    // A bad NB value refuses the LoRa values of the same file too.
    QJsonObject smoke = ValidFile(TerminalKind::Smoke);
    // toObject returns a copy, so the changed section has to be put back into the file object.
    QJsonObject nb = smoke["nb"].toObject();
    // Ports end at 65535, so 70000 is a number but not a port.
    nb["remote_port"] = "70000";
    smoke["nb"] = nb;
    QTest::newRow("nb value out of range") << TerminalKind::Smoke << json(smoke) << "remote_port";
    // The right key is taken out and the wrong one put in. A missing key alone would load with its
    // default, so the unknown key must be refused and named, or the typed 80 would be lost
    // quietly.
    QTest::newRow("misspelt key") << TerminalKind::Th
                                  << json(with(without(th, "humidity_alarm"), "humidity_alarn",
                                               "80"))
                                  << "humidity_alarn";
  }
  void refusedFileChangesNothing() {
    QFETCH(TerminalKind, kind);
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    auto page = MakePage(kind, sink_);
    // Taken before the load, on a page that still shows its opening values; those of the file
    // differ, so even a partly applied file would show.
    const QStringList before = Snapshot(*page);
    const QString path = File("refused.json");
    WriteText(path, file);

    Harness harness(*page);
    harness.Load(path);
    QCOMPARE(harness.messages.size(), std::size_t{1});
    QVERIFY(!harness.Last().ok);
    QVERIFY(!harness.Last().text.isEmpty());
    QVERIFY2(harness.Last().text.contains(key), qPrintable(harness.Last().text));
    QCOMPARE(Snapshot(*page), before);
  }

  // A file saved before a setting existed: the page shows its default, and both the message and
  // the log say which settings took it.
  void fileLackingKeysLoadsWithTheDefaults() {
    auto page = MakePage(TerminalKind::Level, sink_);
    // The page first shows the table's values, ODD and EVEN parity among them, so the defaults
    // seen afterwards must come from the load.
    TypeAll(*page, TerminalKind::Level);
    QJsonObject level = ValidFile(TerminalKind::Level);
    QJsonObject lora = level["lora"].toObject();
    lora.remove("line_parity");
    level["lora"] = lora;
    QJsonObject nb = level["nb"].toObject();
    nb.remove("remote_port");
    level["nb"] = nb;
    const QString path = File("older.json");
    WriteText(path, QJsonDocument(level).toJson());

    // Connected before the load, because a spy records only what is emitted after it is made.
    QSignalSpy log(page.get(), &SensorPage::logLine);
    Harness harness(*page);
    harness.Load(path);
    QVERIFY2(harness.Last().ok, qPrintable(harness.Last().text));
    const QString parity = U("配置文件缺少 lora.line_parity，已取页面默认值：NO");
    const QString port = U("配置文件缺少 nb.remote_port，已取页面默认值：6666");
    // The notes follow the success text one per line, LoRa before NB.
    QCOMPARE(harness.Last().text, U("载入配置成功!") + '\n' + parity + '\n' + port);
    const auto field = [](RadioSide side, const char* key) {
      return FieldControl(TerminalKind::Level, side, key);
    };
    QCOMPARE(Shown(*page, field(RadioSide::Lora, "line_parity")), QStringLiteral("NO"));
    QCOMPARE(Shown(*page, field(RadioSide::Nb, "remote_port")), QStringLiteral("6666"));
    // A key the file does hold must keep the file's value and not fall back to the default with
    // its neighbour.
    QCOMPARE(Shown(*page, field(RadioSide::Nb, "device_address")), QStringLiteral("88"));
    // One line for each defaulted setting and none for the success itself.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0][0].value<LogSeverity>(), LogSeverity::Normal);
    // The text is the signal's third argument and carries a leading '>' that the message box does
    // not show.
    QCOMPARE(log[0][2].toString(), '>' + parity);
    QCOMPARE(log[1][2].toString(), '>' + port);
  }

  void missingFileIsRefused() {
    auto page = MakePage(TerminalKind::Th, sink_);
    const QStringList before = Snapshot(*page);
    Harness harness(*page);
    // A path that leads nowhere is not a cancelled dialog, so here a message is due.
    harness.Load(File("no_such_file.json"));
    QCOMPARE(harness.messages.size(), std::size_t{1});
    QVERIFY(!harness.Last().ok);
    QVERIFY(!harness.Last().text.isEmpty());
    QCOMPARE(Snapshot(*page), before);
  }

  // A side the file leaves out keeps what its area shows.
  void absentSideLeftAsItIs() {
    auto page = MakePage(TerminalKind::Level, sink_);
    TypeAll(*page, TerminalKind::Level);
    const int nbPort = FieldControl(TerminalKind::Level, RadioSide::Nb, "remote_port");
    const int loraPeriod = FieldControl(TerminalKind::Level, RadioSide::Lora, "period");

    Profile loraOnly = DefaultProfile(TerminalKind::Level);
    // Without its NB section the profile is saved as a file that says nothing about that side.
    loraOnly.nb.reset();
    const QString path = File("lora_only.json");
    QVERIFY(SaveProfile(path.toStdString(), loraOnly).ok());

    Harness harness(*page);
    harness.Load(path);
    QVERIFY2(harness.Last().ok, qPrintable(harness.Last().text));
    // The LoRa period goes from the typed 30 to the file's 1, which proves the load took effect.
    // The NB port keeps the typed 5683; a side wrongly reset would show 6666.
    QCOMPARE(Shown(*page, loraPeriod), QStringLiteral("1"));
    QCOMPARE(Shown(*page, nbPort), QStringLiteral("5683"));
  }

  // A value the page cannot show, though the file passed its checks, changes nothing either.
  void valueWithoutFittingControlChangesNothing_data() {
    QTest::addColumn<TerminalKind>("kind");
    // 1 stands for NB and 0 for LoRa, since only TerminalKind is declared as a metatype here.
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    QTest::newRow("combo text") << TerminalKind::Th << 0 << "power"
                                << "Level9"
                                << "power";
    // Three parts do not make an IPv4 address. The error is expected to name the side as well,
    // "nb.server_address".
    QTest::newRow("server address") << TerminalKind::Smoke << 1 << "server_address"
                                    << "1.2.3"
                                    << "nb.server_address";
    QTest::newRow("switch") << TerminalKind::Vibration << 0 << "alarm_on"
                            << "maybe"
                            << "alarm_on";
  }
  void valueWithoutFittingControlChangesNothing() {
    QFETCH(TerminalKind, kind);
    QFETCH(int, side);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, named);
    auto page = MakePage(kind, sink_);
    const QStringList before = Snapshot(*page);
    // Every other value differs from the page's, so a partial change would show.
    Profile profile = TableProfile(kind);
    // at() throws for an unknown key, so a slip in a row's key cannot quietly add a setting.
    profile.Section(side == 1 ? RadioSide::Nb : RadioSide::Lora)->at(key.toStdString()) =
        value.toStdString();

    // Applied directly, without a file: loading checks the values first and would refuse these
    // before the page saw them.
    const auto applied = page->Profiles()->ApplyProfile(profile);
    QVERIFY(!applied.ok());
    QCOMPARE(QString::fromStdString(applied.error().key), named);
    QVERIFY(QString::fromStdString(applied.error().message.Text()).contains(named));
    QCOMPARE(Snapshot(*page), before);
  }

  void refusedSaveWritesNothing_data() {
    QTest::addColumn<TerminalKind>("kind");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("text");  // empty: the combo loses its selection
    QTest::addColumn<QString>("key");
    QTest::newRow("no breathing time") << TerminalKind::Th << radio_ids::kBreathingTime << ""
                                       << "breathing_time";
    // The cast is needed because Qt Test compares the type of each value with that of its column,
    // and an enumerator is not an int.
    QTest::newRow("humidity alarm out of range")
        << TerminalKind::Th << static_cast<int>(humidity_ids::kHumidityAlarm) << "9999"
        << "humidity_alarm";
    QTest::newRow("no nb line speed")
        << TerminalKind::Level << static_cast<int>(level_ids::kNbLineSpeed) << ""
        << "line_speed";
    QTest::newRow("empty smoke nb port")
        << TerminalKind::Smoke << static_cast<int>(smoke_ids::kNbRemotePort) << ""
        << "remote_port";
  }
  void refusedSaveWritesNothing() {
    QFETCH(TerminalKind, kind);
    QFETCH(int, control);
    QFETCH(QString, text);
    QFETCH(QString, key);
    auto page = MakePage(kind, sink_);
    if (auto* combo = qobject_cast<QComboBox*>(page->Control(control))) {
      // Index -1 is how a combo holds no choice; the row's empty text is not used for it.
      combo->setCurrentIndex(-1);
    } else {
      QVERIFY(page->SetControlText(control, text));
    }

    Harness harness(*page);
    const QString fresh = File("never_written.json");
    harness.Save(fresh);
    QCOMPARE(harness.messages.size(), std::size_t{1});
    QVERIFY(!harness.Last().ok);
    QVERIFY2(harness.Last().text.contains(key), qPrintable(harness.Last().text));
    // Not even an empty file may appear, so the values have to be checked before the file is
    // opened.
    QVERIFY(!QFile::exists(fresh));

    // An older file of that name is kept as it was.
    const QString old = File("kept.json");
    WriteText(old, "old");
    // The same refused page is saved over an existing file. Opening that file for writing before
    // the check would truncate it and lose "old".
    harness.Save(old);
    QCOMPARE(ReadText(old), QByteArray("old"));
  }

  void cancelledDialogDoesNothing() {
    auto page = MakePage(TerminalKind::Smoke, sink_);
    TypeAll(*page, TerminalKind::Smoke);
    const QStringList before = Snapshot(*page);
    Harness harness(*page);
    // An empty path is what the chooser returns when the user cancels.
    harness.Save(QString());
    harness.Load(QString());
    // Both actions did ask for a path, so the silence checked next comes from the cancel and not
    // from an action that never ran.
    QCOMPARE(harness.dialogs, 2);
    QVERIFY(harness.messages.empty());
    QCOMPARE(Snapshot(*page), before);
  }

  // The page has no controls for a file's name and expected version: a save after a load keeps
  // them.
  void saveKeepsNameAndExpectedVersion() {
    Profile profile = DefaultProfile(TerminalKind::Angle);
    profile.name = "angle line 2";
    profile.expectedVersion = "V2.1";
    const QString in = File("named.json");
    QVERIFY(SaveProfile(in.toStdString(), profile).ok());

    auto page = MakePage(TerminalKind::Angle, sink_);
    Harness harness(*page);
    // The load has to come first, as it is the only way this page learns the name and the expected
    // version.
    harness.Load(in);
    QVERIFY(harness.Last().ok);
    // One control is changed between load and save, so the new file must combine the edited 42
    // with the name and version carried over from the old one.
    page->SetControlText(radio_ids::kNodeAddress, QStringLiteral("42"));
    const QString out = File("named_again.json");
    harness.Save(out);
    QVERIFY(harness.Last().ok);

    const auto saved = LoadProfile(out.toStdString(), TerminalKind::Angle);
    QVERIFY(saved.ok());
    QCOMPARE(saved.value().profile.name, profile.name);
    QCOMPARE(saved.value().profile.expectedVersion, profile.expectedVersion);
    QCOMPARE(saved.value().profile.lora->at("node_address"), std::string("42"));
  }
};

TARNWICK_QTEST(ProfileActionsTest)
#include "profile_actions_qtest.moc"
