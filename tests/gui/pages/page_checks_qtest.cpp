// Every numeric field of every page is checked before a write: a value outside its range, or an
// empty one, brings a warning that names the field and its range, puts the cursor into the
// field and sends nothing; a value just inside goes out.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "gui/fake_sink.h"
#include "page_widget_test_support.h"
#include "pages/angle_page.h"
#include "pages/humidity_page.h"
#include "pages/level_page.h"
#include "pages/smoke_page.h"
#include "pages/vibration_page.h"
#include "qt_test_registry.h"
#include "widgets/ip_address_edit.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// A page with its warnings going to `recorder`.
struct PageUnderTest {
  std::unique_ptr<SensorPage> page;
  // Lives inside a heap object, so its address stays the same after Install, however the owning
  // pointer is moved.
  MessageRecorder recorder;
};

// Builds the concrete page because the accessor differs by class: humidity, smoke and angle have
// Message(), level and vibration Messages(). A name that matches no branch gives the vibration
// page, so a mistyped name in a row raises no error here. The sink must outlive the result, since
// later clicks write to it.
std::unique_ptr<PageUnderTest> MakePage(const QString& kind, FakeSink& sink) {
  auto p = std::make_unique<PageUnderTest>();
  if (kind == "humidity") {
    auto* page = new HumidityPage(sink);
    p->recorder.Install(page->Message());
    p->page.reset(page);
  } else if (kind == "smoke") {
    auto* page = new SmokePage(sink);
    p->recorder.Install(page->Message());
    p->page.reset(page);
  } else if (kind == "angle") {
    auto* page = new AnglePage(sink);
    p->recorder.Install(page->Message());
    p->page.reset(page);
  } else if (kind == "level") {
    auto* page = new LevelPage(sink);
    p->recorder.Install(page->Messages());
    p->page.reset(page);
  } else {
    auto* page = new VibrationPage(sink);
    p->recorder.Install(page->Messages());
    p->page.reset(page);
  }
  return p;
}

// The line edit that takes the value: the control itself, or one field of an IP address.
QLineEdit* Target(const SensorPage& page, int id, int ipField) {
  if (ipField < 0) return Edit(page, id);
  auto* ip = qobject_cast<IpAddressEdit*>(page.Control(id));
  // Looks the field up by object name, "field2" for ipField 2. Null means the control is no
  // IpAddressEdit or has no such child; the test checks for it before use.
  return ip ? ip->findChild<QLineEdit*>(QString("field%1").arg(ipField)) : nullptr;
}

}  // namespace

// Qt runs everyNumericField once for each row of everyNumericField_data. Each row gets its own
// sink and page, so text and frames from one row can't reach the next, while settings_ is shared
// by them all.
class PageChecksTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  // A row changes one field and leaves the rest of its area as the page set them up. The inside
  // value therefore goes out only if those starting values pass their checks too.
  void everyNumericField_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("write");    // the area's write button
    QTest::addColumn<int>("id");       // the field
    QTest::addColumn<int>("ipField");  // -1: not an IP address control
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("outside");  // "" for the IP fields: they refuse more as typed
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("range");

    auto row = [](const char* name, const char* page, int write, int id, int ipField,
                  const char* inside, const char* outside, const char* label, const char* range) {
      // The values must follow the order and types of the addColumn calls above, because QFETCH
      // finds them by column.
      QTest::newRow(name) << page << write << id << ipField << inside << outside
                          << QString::fromUtf8(label) << range;
    };
    const char* freq = "发送频率:";
    const char* node = "节点地址:";
    // Labels the NB areas' address on the smoke and level pages, and the level page's LoRa address
    // as well.
    const char* device = "设备地址:";
    const char* network = "网络地址:";
    const char* addr = "0~2147483647";
    // Temperature/humidity page.
    row("humidity frequency", "humidity", 1003, 1005, -1, "1023.99", "1024", freq, "0~1023.99");
    // Cut to 32 bits, 9999999999 would become 1410065407, which is in range, so this row fails if
    // the number is narrowed before it is checked.
    row("humidity node", "humidity", 1003, 1011, -1, "2147483647", "9999999999", node, addr);
    row("humidity network", "humidity", 1003, 1006, -1, "255", "300", network, "0~255");
    row("humidity collection time", "humidity", 1003, 1007, -1, "65535", "70000",
        "采集时间:", "0~65535");
    // Inside is the lower end and outside is one past the upper end, so a single row covers both
    // signs.
    row("humidity temperature alarm", "humidity", 1003, 1008, -1, "-3276", "3277",
        "温度报警:", "-3276~3276");
    row("humidity humidity alarm", "humidity", 1003, 1009, -1, "6553", "6554",
        "湿度报警:", "0~6553");
    // Smoke page: LoRa area, then NB area.
    row("smoke frequency", "smoke", 1003, 1005, -1, "470.5", "470.5.", freq, "0~1023.99");
    row("smoke node", "smoke", 1003, 1011, -1, "0", "2147483648", node, addr);
    row("smoke network", "smoke", 1003, 1006, -1, "0", "256", network, "0~255");
    row("smoke NB device", "smoke", 1014, 1008, -1, "2147483647", "2147483648", device, addr);
    // Only the field named "field2" is changed. With no outside value to give, the empty case
    // simply runs twice.
    row("smoke NB server", "smoke", 1014, 1015, 2, "255", "", "ip:", "0~255");
    row("smoke NB port", "smoke", 1014, 1009, -1, "65535", "65536", "远程端口:", "0~65535");
    // Angle page.
    row("angle frequency", "angle", 1003, 1005, -1, "0", "-1", freq, "0~1023.99");
    row("angle node", "angle", 1003, 1011, -1, "1", "4294967295", node, addr);
    row("angle network", "angle", 1003, 1006, -1, "1", "999", network, "0~255");
    row("angle deviation", "angle", 1003, 1012, -1, "180", "181", "角度偏差:", "1~180");
    // Liquid-level page: LoRa area, then NB area.
    row("level frequency", "level", 1003, 1005, -1, "470.50", "1024.0", freq, "0~1023.99");
    row("level device", "level", 1003, 1011, -1, "2147483647", "2147483648", device, addr);
    row("level network", "level", 1003, 1006, -1, "255", "256", network, "0~255");
    row("level period", "level", 1003, 1008, -1, "65535", "65536", "周期(分钟):", "0~65535");
    row("level power-on", "level", 1003, 1022, -1, "65535", "65536", "供电时长:", "0~65535");
    row("level NB device", "level", 1030, 1015, -1, "2147483647", "2147483648", device, addr);
    row("level NB server", "level", 1030, 1025, 0, "1", "", "ip地址:", "0~255");
    row("level NB port", "level", 1030, 1026, -1, "65535", "65536", "远程端口:", "0~65535");
    row("level NB period", "level", 1030, 1019, -1, "65535", "65536", "周期(分钟):", "0~65535");
    row("level NB power-on", "level", 1030, 1028, -1, "0", "65536", "供电时长:", "0~65535");
    // Vibration page.
    row("vibration frequency", "vibration", 1003, 1005, -1, "433.92", "99999", freq, "0~1023.99");
    // The lowest signed 32-bit value goes out although the range shown in the warning starts at 0;
    // one less is refused.
    row("vibration node", "vibration", 1003, 1011, -1, "-2147483648", "-2147483649", node, addr);
    row("vibration network", "vibration", 1003, 1006, -1, "0", "256", network, "0~255");
    row("vibration collection time", "vibration", 1003, 1012, -1, "65535", "65536",
        "采集时间:", "0~65535");
    row("vibration temperature alarm", "vibration", 1003, 1013, -1, "65535", "65536",
        "温度报警:", "0~65535");
    // Digits followed by letters must be refused as a whole, not read as 12.
    row("vibration X", "vibration", 1003, 1014, -1, "-1.25", "12abc", "X轴报警:", "-3.4E38~3.4E38");
    // 3.5E38 written out in digits: a well-formed number, refused only for its size.
    row("vibration Y", "vibration", 1003, 1015, -1, "0.5",
        "350000000000000000000000000000000000000", "Y轴报警:", "-3.4E38~3.4E38");
    row("vibration Z", "vibration", 1003, 1016, -1, "90", "9..0", "Z轴报警:", "-3.4E38~3.4E38");
  }

  void everyNumericField() {
    QFETCH(QString, page);
    QFETCH(int, write);
    QFETCH(int, id);
    QFETCH(int, ipField);
    QFETCH(QString, inside);
    QFETCH(QString, outside);
    QFETCH(QString, label);
    QFETCH(QString, range);

    // Declared before the page so that it is destroyed after it. It stays open throughout, and the
    // accepted write at the end shows that frames do arrive here, so an empty list before that
    // means a refusal.
    FakeSink sink(/*open=*/true);
    const auto p = MakePage(page, sink);
    QLineEdit* field = Target(*p->page, id, ipField);
    // QVERIFY returns from the function on failure, so a wrong id in a row ends as a failed check
    // and not as a null dereference below.
    QVERIFY(field);
    auto* button = qobject_cast<QPushButton*>(p->page->Control(write));
    QVERIFY(button);

    // Outside the range, empty, and not a number: refused, named, focused, nothing sent.
    for (const QString& bad : QStringList{outside, QString(), QStringLiteral("x")}) {
      // Without this the second pass would count two warnings and the check for exactly one would
      // fail.
      p->recorder.texts.clear();
      // Takes the focus off the field, which still has it from the pass before; otherwise the
      // focus check would hold even if the page never moved the cursor.
      p->page->setFocus();
      // setText does not go through key presses, so "x" gets into fields that would not let it be
      // typed.
      field->setText(bad);
      button->click();
      // Must come before first(), which needs a list that is not empty.
      QCOMPARE(p->recorder.texts.size(), 1);
      const QString warning = p->recorder.texts.first();
      QVERIFY2(warning.startsWith(label), qPrintable(warning));
      QVERIFY2(warning.contains(range), qPrintable(warning));
      // Asks the page for its own focus widget, which works without the page being shown or its
      // window being active.
      QCOMPARE(p->page->focusWidget(), field);
      QVERIFY2(sink.written.empty(), qPrintable(bad));
    }

    // Just inside: one frame, no warning.
    p->recorder.texts.clear();
    field->setText(inside);
    button->click();
    QVERIFY2(p->recorder.texts.isEmpty(), qPrintable(p->recorder.texts.join('\n')));
    // The sink is never cleared within a row, so this one frame is the total for all four clicks.
    QCOMPARE(sink.written.size(), std::size_t{1});
  }
};

TARNWICK_QTEST(PageChecksTest)
#include "page_checks_qtest.moc"
