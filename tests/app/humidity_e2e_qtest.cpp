// The temperature/humidity page against the terminal simulator: written values come back
// through "Read", the guard text from the settings file passes the terminal's check, and
// reports and acknowledged alarms arrive as rows. The view's own 10 ms timer runs, as in the
// program.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/humidity_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::humidity_ids;

namespace {

// Takes the temperature/humidity page through a write, a read, a power test and a temperature
// test, then waits for the simulator's own reports and alarms. The status text paces the first
// three steps, while HasState paces the rest by looking for a state text in the sixth column of
// the record list. The guard text is put in the settings before the view is made and must equal
// the one given to the simulator.
bool HasState(const RecordListModel& model, const char* state) {
  for (int r = 0; r < model.rowCount(); ++r) {
    if (model.Row(r)[5] == QString::fromUtf8(state)) return true;
  }
  return false;
}

}  // namespace

class HumidityEndToEndTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void initTestCase() {
    InstallFonts();
    settings_.Set("guards/test", "ABCD");
  }

  void configureTestAndWatchASimulatedTerminal() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Session session;
    SimTerminal sim(221, {"--kind", "th", "--report-every", "1", "--alarm-every", "2",
                          "--test-guard", "ABCD", "--trace"});
    QVERIFY(sim.Ready());
    QCOMPARE(session.Open(sim.Com(), 9600, Parity::None), SerialStatus::Ok);
    {
      MainView view(session);
      QString status;
      connect(&view, &MainView::statusText, [&status](const QString& s) { status = s; });
      auto& page = *view.Humidity();

      const std::pair<int, QString> written[] = {
          {ids::kFrequency, "470"},       {ids::kNodeAddress, "12345678"},
          {ids::kNetworkAddress, "5"},    {ids::kCollectionTime, "30"},
          {ids::kTemperatureAlarm, "-5"}, {ids::kHumidityAlarm, "85"}};
      for (const auto& [id, text] : written) Edit(page, id)->setText(text);
      Combo(page, ids::kBreathingTime)->setCurrentIndex(2);
      Combo(page, ids::kPower)->setCurrentIndex(2);
      ButtonByText(page, "Write")->click();
      // The click itself puts the dots there, so the "Successful!" awaited next is a new one and
      // not left from before.
      QCOMPARE(status, QString("...."));
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);

      // Back to the defaults, then read the terminal's values into the page.
      for (const auto& [id, text] : written) Edit(page, id)->setText("0");
      // Both lists move away from the index 2 that was written, and the fields above go to 0, so
      // the values found after "Read" must have come from the terminal.
      Combo(page, ids::kBreathingTime)->setCurrentIndex(4);
      Combo(page, ids::kPower)->setCurrentIndex(6);
      ButtonByText(page, "Read")->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      QCOMPARE(Edit(page, ids::kNodeAddress)->text(), QString("12345678"));
      // Written as 470 and shown with two decimals after reading.
      QCOMPARE(Edit(page, ids::kFrequency)->text(), QString("470.00"));
      // Index 2 of this list is 8ms, and index 2 of the power list is Level3.
      QCOMPARE(Combo(page, ids::kBreathingTime)->currentText(), QString("8ms"));
      QCOMPARE(Edit(page, ids::kNetworkAddress)->text(), QString("5"));
      QCOMPARE(Combo(page, ids::kPower)->currentText(), QString("Level3"));
      QCOMPARE(Edit(page, ids::kCollectionTime)->text(), QString("30"));
      QCOMPARE(Edit(page, ids::kTemperatureAlarm)->text(), QString("-5"));
      QCOMPARE(Edit(page, ids::kHumidityAlarm)->text(), QString("85"));

      // The terminal only answers a power test that carries its guard text.
      ButtonByText(page, "测试功率")->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      QVERIFY(!sim.Notes().contains("wrong guard value"));

      const RecordListModel& rows = page.Records()->Model();
      ButtonByText(page, "测试温度")->click();
      QTRY_VERIFY_WITH_TIMEOUT(HasState(rows, "测试数据"), 5000);
      QTRY_VERIFY_WITH_TIMEOUT(HasState(rows, "正常上报"), 10000);
      // Either alarm will do, as the test does not depend on which one the simulator raises.
      QTRY_VERIFY_WITH_TIMEOUT(HasState(rows, "温度报警") || HasState(rows, "湿度报警"), 10000);
      // The bytes 00 00 30 39 are the terminal's number in hex: 0x3039 = 48 * 256 + 57 = 12345,
      // which the list shows padded to eight digits as 00012345.
      QTRY_VERIFY_WITH_TIMEOUT(
          sim.Notes().contains("alarm acknowledgement received: 5E 00 00 30 39 16"), 5000);
      QCOMPARE(rows.Row(0)[0], QString("00012345"));
      // Closed while the view still exists; the view goes at the end of this block, before the
      // simulator and the session.
      session.Close();
    }
  }
};

TARNWICK_QTEST(HumidityEndToEndTest)
#include "humidity_e2e_qtest.moc"
