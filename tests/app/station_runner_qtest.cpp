// The station inside the window, on a pseudo-terminal the test answers by hand and a clock it
// sets: what keeps it from starting, which frames are the station's and which still reach the
// pages, the pages' buttons while it runs, and a port that goes away in the middle of a unit.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>

#include "app/app_test_support.h"
#include "app/station_test_support.h"
#include "fonts.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/humidity_page.h"
#include "profile/profile_json.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "results/results_failure.h"
#include "results/unit_record.h"
#include "station/station_texts.h"
#include "station_runner.h"
#include "widgets/station_panel.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using std::chrono::milliseconds;
namespace ids = tarnwick::humidity_ids;

namespace {

// The view with its pacer stopped, on a clock the test sets, its station window open for the
// temperature/humidity page with a profile chosen.
struct Line {
  DataSandbox data;
  Session session;
  PtyCom pty{session};
  MainView view{session};
  // Read by the receive thread too, when bytes arrive.
  std::atomic<milliseconds> now{milliseconds{100000}};
  StationPanel* panel = nullptr;

  Line() {
    view.Pacer().Stop();
    session.SetClock([this] { return now.load(); });
    view.TypedPage<HumidityPage>()->Profiles()->StationAction()->trigger();
    panel = view.StationWindow();
    panel->SetProfilePath(SaveThProfile(data.Path("th_line.json")));
  }
  void At(milliseconds sinceStart) {
    now = milliseconds{100000} + sinceStart;
    view.Tick();
  }
  bool Running() const { return view.Runner() && view.Runner()->Running(); }
  QPushButton* Write() const {
    return qobject_cast<QPushButton*>(view.TypedPage<HumidityPage>()->Control(ids::kWrite));
  }
  QPushButton* Excel() const {
    return qobject_cast<QPushButton*>(view.TypedPage<HumidityPage>()->Control(ids::kExcel));
  }
  bool LogHas(const QString& part) const {
    for (const LogEntry& e : LogEntries(*view.LogView())) {
      if (e.text.contains(part)) return true;
    }
    return false;
  }
  // Starts, lets the station probe and answers as a terminal with version V1.0: a unit is in.
  bool StartWithAUnit() {
    panel->StartButton()->click();
    if (!Running()) return false;
    At(milliseconds{0});
    const Bytes probe = pty.ReadMaster(10);
    if (probe.size() < 10 || probe[5] != 0xB0 || probe[6] != 0xE3) return false;
    Receive(session, TerminalFrame(0xB0, 0xE3, TextPayload("V1.0")));
    At(milliseconds{10});
    return view.Runner()->TheStation().Step() == StationStep::Writing;
  }
};

}  // namespace

class StationRunnerTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void startIsRefusedWhileThePortIsClosed() {
    Line line;
    QVERIFY(!line.panel->ProfilePathEdit()->text().isEmpty());
    line.panel->StartButton()->click();
    QVERIFY(!line.Running());
    QCOMPARE(line.panel->NoticeLabel()->text(), QString::fromUtf8(kStationPortClosedText));
    QVERIFY(line.Write()->isEnabled());
    QVERIFY(line.panel->StartButton()->isEnabled());
  }

  void startIsRefusedWhenTheResultsCannotBeKept() {
    Line line;
    QVERIFY(line.pty.Ok() && line.pty.OpenPort());
    // A file where the data folder should be: no database can be made under it.
    const QString blocker = line.data.Path("not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    line.data.PointAt(blocker);
    // Showing the station window opened the results (for the next address); the start opens
    // them anew.
    line.view.Runner()->Store().Close();
    line.panel->StartButton()->click();
    QVERIFY(!line.Running());
    QCOMPARE(line.panel->NoticeLabel()->text(), QString::fromUtf8(kResultsFolderFailedText));
    QVERIFY(line.Write()->isEnabled());
    QVERIFY(line.pty.MasterQuiet(50));
  }

  // The window offers the address after the highest a passed unit has, refuses one already
  // given with a clear notice, and takes it when reuse is ticked.
  void anAddressAlreadyGivenIsRefusedUnlessReuseIsTicked() {
    Line line;
    QVERIFY(line.pty.Ok() && line.pty.OpenPort());
    UnitRecord given;
    given.kind = TerminalKind::Th;
    given.nodeAddress = "00001001";
    given.verdict = Verdict::Pass;
    QVERIFY(line.view.Runner()->Store().Record(given).ok());
    line.view.TypedPage<HumidityPage>()->Profiles()->StationAction()->trigger();
    QCOMPARE(line.panel->FirstAddressEdit()->text(), QString("00001002"));

    line.panel->FirstAddressEdit()->setText("1001");
    line.panel->StartButton()->click();
    QVERIFY(!line.Running());
    QCOMPARE(line.panel->NoticeLabel()->text(),
             QString::fromUtf8("节点地址 00001001 已分配给一台合格的终端"));
    QVERIFY(line.pty.MasterQuiet(50));

    line.panel->ReuseBox()->setChecked(true);
    line.panel->StartButton()->click();
    QVERIFY2(line.Running(), qPrintable(line.panel->NoticeLabel()->text()));
    line.panel->StopButton()->click();
    QVERIFY(!line.panel->ReuseBox()->isChecked());
  }

  void theStationTakesItsAnswersAndThePagesKeepTheRest() {
    Line line;
    QVERIFY(line.pty.Ok() && line.pty.OpenPort());
    QVERIFY(line.StartWithAUnit());
    QVERIFY(!line.Write()->isEnabled());
    QVERIFY(line.Excel()->isEnabled());
    QVERIFY(line.view.Runner()->Running());
    QVERIFY(!line.panel->StartButton()->isEnabled());
    // The version went to the station only: the pages neither logged nor showed it.
    QVERIFY(!line.LogHas(QString::fromUtf8("当前设备版本号")));
    QVERIFY(line.LogHas(QString::fromUtf8("产线模式已开始")));

    // A report still becomes a row of the page's list.
    Receive(line.session, TerminalFrame(0xB0, 0x01, Hex("00 24 00 FA 03 E8")));
    line.At(milliseconds{20});
    const RecordListModel& rows = line.view.TypedPage<HumidityPage>()->Records()->Model();
    QTRY_COMPARE_WITH_TIMEOUT(rows.rowCount(), 1, 20000);

    line.panel->StopButton()->click();
    QVERIFY(!line.Running());
    QVERIFY(line.Write()->isEnabled());
    QVERIFY(line.panel->StartButton()->isEnabled());
    QCOMPARE(line.panel->StepLabel()->text(), QString::fromUtf8(kStationStoppedText));
    // A unit stopped in the middle is not judged.
    QVERIFY(RecordedUnits().empty());
    // Once stopped, the same answers are the pages' again.
    Receive(line.session, TerminalFrame(0xB0, 0xE3, TextPayload("V1.0")));
    line.At(milliseconds{30});
    QVERIFY(line.LogHas(QString::fromUtf8("当前设备版本号")));
  }

  // What the profile lacked is in the log when the station starts, in the normal colour.
  void aStartLogsWhatTheProfileLacked() {
    Line line;
    QVERIFY(line.pty.Ok() && line.pty.OpenPort());
    Profile older = DefaultProfile(TerminalKind::Th);
    older.lora->erase("collection_time");
    const QString path = line.data.Path("older.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(ProfileToJson(older)));
    file.close();
    line.panel->SetProfilePath(path);
    line.panel->StartButton()->click();
    QVERIFY(line.Running());
    const QString warning = QString::fromUtf8(">配置文件缺少 collection_time，已取页面默认值：1");
    bool logged = false;
    for (const LogEntry& e : LogEntries(*line.view.LogView())) {
      if (e.text == warning) {
        logged = true;
        QCOMPARE(e.colour, kBlackColour);
      }
    }
    QVERIFY(logged);
    line.panel->StopButton()->click();
  }

  void aPortLostInTheMiddleFailsTheUnitAndStops() {
    Line line;
    QVERIFY(line.pty.Ok() && line.pty.OpenPort());
    QVERIFY(line.StartWithAUnit());
    QVERIFY(line.pty.ReadMaster(11).size() >= 11);  // the write went out
    line.pty.CloseMaster();                         // the cable is pulled
    QTRY_VERIFY_WITH_TIMEOUT(!line.Running(), 20000);
    QCOMPARE(line.panel->NoticeLabel()->text(), QString::fromUtf8(kStoppedPortLostText));
    QCOMPARE(line.panel->VerdictLabel()->text(), QString::fromUtf8(kStationFailText));
    QVERIFY(line.Write()->isEnabled());
    const auto units = RecordedUnits();
    QCOMPARE(units.size(), std::size_t{1});
    QCOMPARE(units[0].verdict, Verdict::Fail);
    QCOMPARE(units[0].reason, std::string(kPortLostText));
    QCOMPARE(units[0].firmwareVersion, std::string("V1.0"));
  }

  void anUnansweredWriteFailsOnTheClock() {
    Line line;
    QVERIFY(line.pty.Ok() && line.pty.OpenPort());
    QVERIFY(line.StartWithAUnit());
    line.At(milliseconds{2990});
    QVERIFY(RecordedUnits().empty());
    line.At(milliseconds{3020});
    QCOMPARE(line.panel->VerdictLabel()->text(), QString::fromUtf8(kStationFailText));
    QVERIFY(line.panel->DetailLabel()->text().contains(QString::fromUtf8(kWriteNoAnswerText)));
    QVERIFY(line.Running());  // the station goes on with the next unit
    QCOMPARE(RecordedUnits().size(), std::size_t{1});
  }
};

TARNWICK_QTEST(StationRunnerTest)
#include "station_runner_qtest.moc"
