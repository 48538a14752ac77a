// The station on the temperature/humidity page against the terminal simulator playing a line of
// five units, the third of which stores another network address than it was given. The view's
// own 10 ms timer runs, as in the program; the test only waits for the results.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <limits>

#include "app/app_test_support.h"
#include "app/station_test_support.h"
#include "fonts.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/humidity_page.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "results/station_name.h"
#include "station_runner.h"
#include "widgets/station_panel.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::humidity_ids;

class StationEndToEndTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void initTestCase() { InstallFonts(); }

  void aLineOfFiveUnitsWithOneFaultyEndsInTheDatabase() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    DataSandbox data;
    QVERIFY(data.Ok());
    const QString profilePath = SaveThProfile(data.Path("th_line.json"));
    QVERIFY(!profilePath.isEmpty());

    Session session;
    // A swap gap far above any stall of a loaded machine: a unit must not leave the line
    // between the station's write and its read-back.
    SimTerminal sim(224, {"--kind", "th", "--units", "5", "--fail-unit", "3", "--swap-gap", "2",
                          "--answer-after", "0", "--trace"});
    QVERIFY(sim.Ready());
    QCOMPARE(session.Open(sim.Com(), 9600, Parity::None), SerialStatus::Ok);
    {
      MainView view(session);
      auto& page = *view.TypedPage<HumidityPage>();
      // The first address comes from the (empty) results, not from the page.
      Edit(page, ids::kNodeAddress)->setText("00012345");
      page.Profiles()->StationAction()->trigger();
      StationPanel* panel = view.StationWindow();
      QVERIFY(panel && panel->isVisible());
      QCOMPARE(panel->FirstAddressEdit()->text(), QString("00000001"));
      panel->SetProfilePath(profilePath);
      panel->StartButton()->click();
      QVERIFY2(view.Runner()->Running(), qPrintable(panel->NoticeLabel()->text()));
      auto* write = qobject_cast<QPushButton*>(page.Control(ids::kWrite));
      QVERIFY(!write->isEnabled());

      // Five verdicts, then the station waits on the silent line for a sixth unit.
      const Station& station = view.Runner()->TheStation();
      const auto state = [&] {
        return QString("passed %1, failed %2, step %3, notice %4\n%5")
            .arg(station.Counters().passed)
            .arg(station.Counters().failed)
            .arg(static_cast<int>(station.Step()))
            .arg(panel->NoticeLabel()->text(), sim.Notes().right(4000));
      };
      QTRY_VERIFY2_WITH_TIMEOUT(station.Counters().passed + station.Counters().failed >= 5 &&
                                    station.Step() == StationStep::WaitingForUnit,
                                qPrintable(state()), 120000);
      QVERIFY2(view.Runner()->Running(), qPrintable(panel->NoticeLabel()->text()));
      QCOMPARE(station.Counters().passed, 4);
      QCOMPARE(station.Counters().failed, 1);
      QVERIFY(panel->CountersLabel()->text().startsWith(QString::fromUtf8("合格 4    不合格 1")));
      QCOMPARE(panel->RecentList()->count(), 5);
      panel->StopButton()->click();
      QVERIFY(!view.Runner()->Running());
      QVERIFY(write->isEnabled());
      // The next start goes on after the last address given, whatever the page says.
      QCOMPARE(panel->FirstAddressEdit()->text(), QString("00000005"));
      page.Profiles()->StationAction()->trigger();
      QCOMPARE(panel->FirstAddressEdit()->text(), QString("00000005"));

      // The export reads what the station wrote.
      const QString workbook = data.Path("results.xlsx");
      QVERIFY(view.Runner()->ExportTo(workbook, 0, std::numeric_limits<std::int64_t>::max()));
      // Written on a worker: the window goes on meanwhile.
      QTRY_VERIFY_WITH_TIMEOUT(!view.Runner()->Exporter().Busy(), 60000);
      QVERIFY2(panel->NoticeLabel()->text().contains("5"),
               qPrintable(panel->NoticeLabel()->text()));
      QVERIFY(QFileInfo(workbook).size() > 0);
      session.Close();
    }

    QFile profileFile(profilePath);
    QVERIFY(profileFile.open(QIODevice::ReadOnly));
    const std::string hash =
        QCryptographicHash::hash(profileFile.readAll(), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    const auto units = RecordedUnits();
    std::vector<std::string> addresses;
    std::vector<std::string> found;
    std::vector<Verdict> verdicts;
    for (const UnitRecord& u : units) {
      addresses.push_back(u.nodeAddress);
      found.push_back(u.foundNodeAddress);
      verdicts.push_back(u.verdict);
      QCOMPARE(u.kind, TerminalKind::Th);
      QCOMPARE(u.station, StationName());
      QCOMPARE(u.profileName, std::string("th_line.json"));
      QCOMPARE(u.profileHash, hash);
      QVERIFY(!u.firmwareVersion.empty());
    }
    QCOMPARE(addresses, (std::vector<std::string>{"00000001", "00000002", "00000003", "00000003",
                                                  "00000004"}));
    QCOMPARE(verdicts, (std::vector<Verdict>{Verdict::Pass, Verdict::Pass, Verdict::Fail,
                                             Verdict::Pass, Verdict::Pass}));
    // Each unit as it answered before it was written: the simulator's units from 12345 on.
    QCOMPARE(found, (std::vector<std::string>{"00012345", "00012346", "00012347", "00012348",
                                              "00012349"}));
    QCOMPARE(units[2].reason, std::string("网络地址: 写入 3，读回 4"));
  }
};

TARNWICK_QTEST(StationEndToEndTest)
#include "station_e2e_qtest.moc"
