// The pages with the English translation installed: labels, buttons, group titles, list
// headings, combo entries, status words and core messages change to English, while what the
// terminal sent and what goes to files stay as they are.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>

#include "fonts.h"
#include "gui/fake_sink.h"
#include "page_widget_test_support.h"
#include "pages/humidity_page.h"
#include "pages/level_page.h"
#include "pages/vibration_page.h"
#include "profile/profile.h"
#include "protocol/control_ids.h"
#include "protocol/encode_result.h"
#include "protocol/field_check.h"
#include "protocol/field_schema.h"
#include "qt_test_registry.h"
#include "widgets/core_text.h"
#include "widgets/record_list.h"

using namespace tarnwick;
using namespace tarnwick::testing;

class PageEnglishTest : public QObject {
  Q_OBJECT
  QTranslator english_;

 private slots:
  void initTestCase() {
    InstallFonts();
    QVERIFY(english_.load(QStringLiteral(":/i18n/tarnwick_gui_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&english_));
  }
  void cleanupTestCase() { QCoreApplication::removeTranslator(&english_); }

  void labelsAndButtonsAreEnglish_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    namespace ids = humidity_ids;
    QTest::newRow("frequency") << ids::kFrequency << "Frequency:";
    QTest::newRow("node address") << ids::kNodeAddress << "Node addr:";
    QTest::newRow("temperature alarm") << ids::kTemperatureAlarm << "Temp alarm:";
    QTest::newRow("version") << ids::kVersion << "Version:";
  }
  void labelsAndButtonsAreEnglish() {
    QFETCH(int, id);
    QFETCH(QString, label);
    FakeSink sink;
    HumidityPage page(sink);
    QCOMPARE(LabelOf(page, page.Control(id)), label);
    // Buttons that were English already stay so; the Chinese ones change.
    for (const char* text : {"Write", "Read", "Excel", "Version", "Reboot", "Test power"}) {
      QVERIFY2(ButtonByText(page, QString::fromUtf8(text)), text);
    }
    QVERIFY(!ButtonByText(page, QString::fromUtf8("读版本")));
  }

  void groupTitlesAndRadioButtonsAreEnglish() {
    FakeSink sink;
    VibrationPage page(sink);
    QStringList titles;
    for (QGroupBox* box : page.findChildren<QGroupBox*>()) titles << box->title();
    QVERIFY2(titles.contains("Settings:"), qPrintable(titles.join(", ")));
    QStringList radios;
    for (QRadioButton* r : page.findChildren<QRadioButton*>()) radios << r->text();
    QCOMPARE(radios.size(), 2);
    QVERIFY(radios.contains("Alarm on") && radios.contains("Alarm off"));
  }

  // The list shows headings and status words in English; the export takes the Chinese ones.
  void recordListShowsEnglishButExportsChinese() {
    FakeSink sink;
    HumidityPage page(sink);
    RecordListModel& model = page.Records()->Model();
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Address"));
    QCOMPARE(model.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Status"));
    model.Queue({"00000036", "2026-01-02 03:04:05:006", "3.6V", "25.0\xE2\x84\x83", "60%RH",
                 "\xE6\xB8\xA9\xE5\xBA\xA6\xE6\x8A\xA5\xE8\xAD\xA6"},  // "温度报警"
                1U << 5);  // the status is words, as the decoder marks it
    model.Flush();
    const auto shown = [&](int column) {
      return model.data(model.index(0, column), Qt::DisplayRole).toString();
    };
    QCOMPARE(shown(5), QString("Temp alarm"));
    // Terminal data is shown as it came.
    QCOMPARE(shown(0), QString("00000036"));
    QCOMPARE(shown(3), QString::fromUtf8("25.0℃"));

    const RecordSnapshot snapshot = model.Snapshot();
    QCOMPARE(QString::fromStdString(snapshot.Headings().front()), QString::fromUtf8("设备地址"));
    QCOMPARE(QString::fromStdString(std::string(snapshot.Cell(0, 5))),
             QString::fromUtf8("温度报警"));
  }

  // A version the terminal reports is never looked up, even where it reads like a word.
  void terminalDataIsNotTranslated() {
    FakeSink sink;
    HumidityPage page(sink);
    for (const char* data : {"TH-V2.31", "Level7", "\xE6\x97\xA0"}) {  // the last is "无"
      QVERIFY(page.SetControlText(humidity_ids::kVersion, QString::fromUtf8(data)));
      QCOMPARE(page.ControlText(humidity_ids::kVersion), QString::fromUtf8(data));
    }
  }

  // "无" shows as "None", and a profile naming "无" still selects it.
  void comboEntriesAreEnglishAndProfilesStillMatch() {
    FakeSink sink;
    LevelPage page(sink);
    QComboBox* model = Combo(page, level_ids::kDeviceModel);
    QVERIFY(model);
    QCOMPARE(model->itemText(0), QString("None"));
    QCOMPARE(model->itemText(1), QString("MX-40kq20V3TNP2L4Q8"));
    model->setCurrentIndex(1);
    Profile profile = DefaultProfile(TerminalKind::Level);
    (*profile.lora)["device_model"] = "无";
    QVERIFY(page.Profiles()->ApplyProfile(profile).ok());
    QCOMPARE(model->currentIndex(), 0);
  }

  // A refused value names its field, the fault and the allowed range in English; the range and
  // the number of an address field are data.
  void refusalsAreEnglish() {
    FakeSink sink(true);
    VibrationPage page(sink);
    QString warning;
    page.Messages().SetHook([&](const QString&, const QString& text) { warning = text; });
    Edit(page, vibration_ids::kNetworkAddress)->clear();
    qobject_cast<QPushButton*>(page.Control(vibration_ids::kWrite))->click();
    QCOMPARE(warning, QString("Network: Must not be empty; allowed 0~255"));
    QVERIFY(sink.written.empty());
  }

  // A refusal is made of pieces: each of the core's pieces is translated, the range and the
  // number of an address field are data; the Chinese is the pieces one after another.
  void refusalPiecesAreEachTranslated_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("expectedChinese");
    const auto row = [](const char* name, const EncodeError& error, const char* english,
                        const char* chinese) {
      QTest::newRow(name) << CoreText(error.message) << QString::fromStdString(error.message.Text())
                          << english << QString::fromUtf8(chinese);
    };
    using setting_fields::FieldIn;
    const SettingField frequency{.key = "frequency",
                                 .label = label::kFrequency,
                                 .type = FieldType::Frequency,
                                 .shownRange = "470~510"};
    const SettingField period{
        .key = "period", .label = label::kPeriod, .type = FieldType::Whole, .shownRange = "%1~%2"};
    row("range",
        CheckWholeNumber("70000", FieldIn(setting_fields::kSmokeNb, "remote_port")).error(),
        "Out of range; allowed 0~65535", "超出范围，允许范围 0~65535");
    row("empty decimal", CheckDecimalNumber("", frequency).error(),
        "Must not be empty; allowed 470~510", "不能为空，允许范围 470~510");
    row("address field",
        CheckServerAddress({"1", "2", "x", "4"},
                           FieldIn(setting_fields::kLevelNb, "server_address"))
            .error(),
        "Field 3: Not a valid number; allowed 0~255", "第3段不是有效的数字，允许范围 0~255");
    row("range holding a marker", OutOfRangeError(period), "Out of range; allowed %1~%2",
        "超出范围，允许范围 %1~%2");
  }
  void refusalPiecesAreEachTranslated() {
    QFETCH(QString, shown);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    QFETCH(QString, expectedChinese);
    QCOMPARE(shown, english);
    QCOMPARE(chinese, expectedChinese);
  }

  void coreTextsAreLookedUpOnlyWhole() {
    QCOMPARE(CoreText(label::kPower), QString("Power:"));
    QCOMPARE(CoreText("SMK-V1.4"), QString("SMK-V1.4"));
  }
};

TARNWICK_QTEST(PageEnglishTest)
#include "page_english_qtest.moc"
