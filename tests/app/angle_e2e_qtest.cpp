// The angle page against the terminal simulator: written values come back through "Read",
// "读版本" brings up the page and then its version, and both kinds of report arrive as rows.
// The view's own 10 ms timer runs, as in the program.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/app_test_support.h"
#include "fonts.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/angle_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::angle_ids;

namespace {

QComboBox* Breathing(const SensorPage& page) {
  return qobject_cast<QComboBox*>(page.Control(ids::kBreathingTime));
}

// Rows of each report kind: the angle report shows degrees, the tilt report a bare number.
bool HasBothKinds(const RecordListModel& model) {
  bool angle = false;
  bool tilt = false;
  for (int r = 0; r < model.rowCount(); ++r) {
    (model.Row(r)[3].endsWith(QString::fromUtf8("°")) ? angle : tilt) = true;
  }
  return angle && tilt;
}

}  // namespace

class AngleEndToEndTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void initTestCase() { InstallFonts(); }

  void configureAndWatchASimulatedTerminal() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Session session;
    SimTerminal sim(223, {"--kind", "angle", "--report-every", "1", "--version", "ANG-E2E"});
    QVERIFY(sim.Ready());
    QCOMPARE(session.Open(sim.Com(), 9600, Parity::None), SerialStatus::Ok);
    {
      MainView view(session);
      QString status;
      connect(&view, &MainView::statusText, [&status](const QString& s) { status = s; });
      auto& page = *view.Angle();

      const std::pair<int, QString> written[] = {{ids::kFrequency, "470"},
                                                 {ids::kNodeAddress, "99"},
                                                 {ids::kNetworkAddress, "12"},
                                                 {ids::kAngleDeviation, "45"}};
      for (const auto& [id, text] : written) Edit(page, id)->setText(text);
      Breathing(page)->setCurrentIndex(0);
      ButtonByText(page, "Write")->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      for (const auto& [id, text] : written) Edit(page, id)->setText("1");
      Breathing(page)->setCurrentIndex(4);
      ButtonByText(page, "Read")->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      QCOMPARE(Edit(page, ids::kFrequency)->text(), QString("470.00"));
      QCOMPARE(Edit(page, ids::kNodeAddress)->text(), QString("00000099"));
      QCOMPARE(Edit(page, ids::kNetworkAddress)->text(), QString("12"));
      QCOMPARE(Edit(page, ids::kAngleDeviation)->text(), QString("45"));
      QCOMPARE(Breathing(page)->currentText(), QString("2ms"));

      // The version reply fills the page on show, then shows the angle page; asked again
      // from there, the version lands in this page's box.
      ButtonByText(page, "读版本")->click();
      QTRY_COMPARE_WITH_TIMEOUT(view.ShownPage(), 3, 5000);
      ButtonByText(page, "读版本")->click();
      QCOMPARE(Edit(page, ids::kVersion)->text(), QString());
      QTRY_COMPARE_WITH_TIMEOUT(Edit(page, ids::kVersion)->text(), QString("ANG-E2E"), 5000);

      QTRY_VERIFY_WITH_TIMEOUT(HasBothKinds(page.Records()->Model()), 10000);
      QCOMPARE(page.Records()->Model().Row(0)[0], QString("00012345"));
      session.Close();
    }
  }
};

TARNWICK_QTEST(AngleEndToEndTest)
#include "angle_e2e_qtest.moc"
