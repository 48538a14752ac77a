// The smoke page against the terminal simulator: both areas' values come back through their
// "Read", the shared box shows the NB version and signal, reports and acknowledged alarms
// arrive as rows, and "NB FOTA" opens the upgrade dialog when the terminal agrees. The view's
// own 10 ms timer runs, as in the program.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/app_test_support.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "fonts.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/smoke_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "widgets/ip_address_edit.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::smoke_ids;

namespace {

// The cast gives null unless the control behind the id is an IpAddressEdit, and callers use the
// result unchecked.
IpAddressEdit* Server(const SensorPage& page) {
  return qobject_cast<IpAddressEdit*>(page.Control(ids::kNbServerIp));
}

// Looks through the whole list rather than at one row, since new reports keep arriving and the
// wanted one may stand anywhere. An empty list gives false, so the check can be polled.
bool HasState(const RecordListModel& model, const char* state) {
  for (int r = 0; r < model.rowCount(); ++r) {
    if (model.Row(r)[3] == QString::fromUtf8(state)) return true;
  }
  return false;
}

}  // namespace

class SmokeEndToEndTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void initTestCase() { InstallFonts(); }

  // One long run on a single simulated terminal: each area is written, blanked on the page and
  // read back, so the terminal must keep what an earlier step stored.
  void configureAndWatchASimulatedTerminal() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Session session;
    // The NB version and signal given here are the texts expected in the shared box further down.
    SimTerminal sim(222, {"--kind", "smoke", "--report-every", "1", "--alarm-every", "2",
                          "--nb-version", "NB-E2E-7", "--signal", "23", "--trace"});
    QVERIFY(sim.Ready());
    QCOMPARE(session.Open(sim.Com(), 9600, Parity::None), SerialStatus::Ok);
    {
      MainView view(session);
      QString status;
      connect(&view, &MainView::statusText, [&status](const QString& s) { status = s; });
      auto& page = *view.Smoke();

      // LoRa area.
      Edit(page, ids::kFrequency)->setText("470");
      Edit(page, ids::kNodeAddress)->setText("4242");
      Edit(page, ids::kNetworkAddress)->setText("7");
      // The indexes differ from 0, the value set before the read, so a box the read failed to fill
      // would show.
      Combo(page, ids::kBreathingTime)->setCurrentIndex(3);
      Combo(page, ids::kPower)->setCurrentIndex(1);
      Combo(page, ids::kCollectionFrequency)->setCurrentIndex(2);
      // Both areas have a "Write" and a "Read"; the index picks between them, 0 for LoRa and 1 for
      // NB.
      ButtonByText(page, "Write", 0)->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      // Without this blanking the comparisons below would pass on the values just typed, even if
      // the read brought nothing back.
      for (int id : {ids::kFrequency, ids::kNodeAddress, ids::kNetworkAddress}) {
        Edit(page, id)->setText("0");
      }
      for (int id : {ids::kBreathingTime, ids::kPower, ids::kCollectionFrequency}) {
        Combo(page, id)->setCurrentIndex(0);
      }
      ButtonByText(page, "Read", 0)->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      // The page formats what it reads: 470 returns as 470.00 and 4242 padded to eight digits,
      // while the network address stays a bare 7.
      QCOMPARE(Edit(page, ids::kFrequency)->text(), QString("470.00"));
      QCOMPARE(Edit(page, ids::kNodeAddress)->text(), QString("00004242"));
      QCOMPARE(Edit(page, ids::kNetworkAddress)->text(), QString("7"));
      QCOMPARE(Combo(page, ids::kBreathingTime)->currentText(), QString("16ms"));
      QCOMPARE(Combo(page, ids::kPower)->currentText(), QString("Level2"));
      QCOMPARE(Combo(page, ids::kCollectionFrequency)->currentText(), QString("15s"));

      // NB area.
      Edit(page, ids::kNbDeviceAddress)->setText("1234");
      Server(page)->SetFields({10, 1, 2, 3});
      Edit(page, ids::kNbRemotePort)->setText("7000");
      ButtonByText(page, "Write", 1)->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      Edit(page, ids::kNbDeviceAddress)->setText("0");
      Server(page)->SetFields({0, 0, 0, 0});
      Edit(page, ids::kNbRemotePort)->setText("0");
      ButtonByText(page, "Read", 1)->click();
      QTRY_COMPARE_WITH_TIMEOUT(status, QString("Successful!"), 5000);
      QCOMPARE(Edit(page, ids::kNbDeviceAddress)->text(), QString("1234"));
      QCOMPARE(Server(page)->Text(), QString("10.1.2.3"));
      QCOMPARE(Edit(page, ids::kNbRemotePort)->text(), QString("7000"));

      ButtonByText(page, "读nb版本")->click();
      QTRY_COMPARE_WITH_TIMEOUT(Edit(page, ids::kVersionOrSignal)->text(), QString("NB-E2E-7"),
                                5000);
      // Signal and version share one box, so the version has to be seen before this click replaces
      // it.
      ButtonByText(page, "读nb场强")->click();
      QTRY_COMPARE_WITH_TIMEOUT(Edit(page, ids::kVersionOrSignal)->text(), QString("23"), 5000);

      const RecordListModel& rows = page.Records()->Model();
      QTRY_VERIFY_WITH_TIMEOUT(HasState(rows, "烟雾报警"), 10000);
      // Checked once without waiting: a plain report must already be listed when the first alarm
      // is found. Either text will do.
      QVERIFY(HasState(rows, "正常心跳") || HasState(rows, "设备自检"));
      // The four middle bytes are the address, high byte first: 0x3039 is 12345, not the 4242
      // written above.
      QTRY_VERIFY_WITH_TIMEOUT(
          sim.Notes().contains("alarm acknowledgement received: 5E 00 00 30 39 16"), 5000);

      // Last: the terminal leaves normal service for the upgrade.
      QVERIFY(view.UpgradeDialog() == nullptr);
      ButtonByText(page, "NB FOTA")->click();
      QTRY_VERIFY_WITH_TIMEOUT(view.UpgradeDialog() && view.UpgradeDialog()->isVisible(), 5000);
      view.UpgradeDialog()->hide();
      // The simulator is declared after the session and so is destroyed first; closing here keeps
      // the port from vanishing under an open session.
      session.Close();
    }
  }
};

TARNWICK_QTEST(SmokeEndToEndTest)
#include "smoke_e2e_qtest.moc"
