// The several-ports station against one terminal simulator per port, each playing a line of
// units, all in one ports folder. The ports' own 10 ms ticks run, as in the program; the test
// only waits for conditions, with limits far above what a loaded machine needs. With
// TARNWICK_SCREENSHOT_DIR set, the window after the four lines is saved as
// screenshot-multiport.png.
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/app_test_support.h"
#include "app/station_test_support.h"
#include "fonts.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "multi_port_entry.h"
#include "pages/humidity_page.h"
#include "port_line.h"
#include "port_station.h"
#include "qt_test_registry.h"
#include "session.h"
#include "widgets/multi_port_window.h"
#include "widgets/port_tile.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kFirstCom = 101;
constexpr int kLimitMs = 180000;

// One simulator per line, all with their comN links in one ports folder.
class SimLines {
 public:
  // `failing[i]`: the unit of line i that stores another network address (0: none).
  SimLines(int count, const std::vector<int>& failing, int units) {
    qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit());
    for (int i = 0; i < count; ++i) {
      auto process = std::make_unique<QProcess>();
      QStringList args{"--com",          QString::number(kFirstCom + i),
                       "--kind",         "th",
                       "--units",        QString::number(units),
                       "--swap-gap",     "2",
                       "--answer-after", "0"};
      if (i < static_cast<int>(failing.size()) && failing[i] > 0) {
        args << "--fail-unit" << QString::number(failing[i]);
      }
      process->setStandardErrorFile(QProcess::nullDevice());
      process->start(SimTerminal::Program(), args);
      processes_.push_back(std::move(process));
    }
  }
  ~SimLines() {
    for (auto& process : processes_) {
      process->terminate();
      if (!process->waitForFinished(5000)) process->kill();
    }
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  SimLines(const SimLines&) = delete;
  SimLines& operator=(const SimLines&) = delete;

  bool Ready() {
    for (std::size_t i = 0; i < processes_.size(); ++i) {
      if (!processes_[i]->waitForStarted(5000)) return false;
      const QString link = QString("%1/com%2").arg(ports_.path()).arg(kFirstCom + i);
      if (!QTest::qWaitFor([&link] { return QFileInfo(link).isSymLink(); }, 20000)) return false;
    }
    return true;
  }
  // Hangs up line i's pseudo-terminal, as a pulled cable would.
  void Pull(int i) {
    processes_.at(i)->kill();
    processes_.at(i)->waitForFinished(5000);
  }
  QString Ports() const {
    return QString("COM%1-COM%2").arg(kFirstCom).arg(kFirstCom + processes_.size() - 1);
  }

 private:
  QTemporaryDir ports_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

// The window and its station, recording into the sandbox's results file, with every log line
// kept as the journal gets it.
struct Rig {
  MultiPortWindow window;
  PortStation station{window};
  QStringList journal;

  explicit Rig(const QString& profilePath) {
    QObject::connect(
        &station, &PortStation::logLine,
        [this](LogSeverity, const QString&, const QString& source) { journal << source; });
    station.ShowFor(TerminalKind::Th);
    window.ProfilePathEdit()->setText(profilePath);
  }
  bool Start(const QString& ports) {
    window.PortsEdit()->setText(ports);
    window.StartButton()->click();
    return station.Running();
  }
  int Judged(int line) const {
    const StationCounters& c = station.Line(line).TheStation().Counters();
    return c.passed + c.failed;
  }
  QString State() const {
    QString text = window.NoticeLabel()->text() + "\n";
    for (int i = 0; i < station.LineCount(); ++i) {
      const Station& s = station.Line(i).TheStation();
      text += QString("%1: passed %2 failed %3 step %4 running %5 | %6\n")
                  .arg(station.Line(i).Name())
                  .arg(s.Counters().passed)
                  .arg(s.Counters().failed)
                  .arg(static_cast<int>(s.Step()))
                  .arg(s.Running())
                  .arg(window.Tile(i)->DetailLabel()->text());
    }
    return text + journal.join("\n").right(3000);
  }
};

}  // namespace

class PortStationEndToEndTest : public QObject {
  Q_OBJECT
  SettingsSandbox settings_;

 private slots:
  void initTestCase() { InstallFonts(); }

  void fourLinesOfFiveUnitsEndInTheOneDatabase() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    DataSandbox data;
    QVERIFY(data.Ok());
    const QString profilePath = SaveThProfile(data.Path("th_line.json"));
    QVERIFY(!profilePath.isEmpty());
    // The third unit of the second and the fourth line stores another network address.
    SimLines sims(4, {0, 3, 0, 3}, 5);
    QVERIFY(sims.Ready());

    Rig rig(profilePath);
    QCOMPARE(rig.window.FirstAddressEdit()->text(), QString("00000001"));
    QVERIFY2(rig.Start(sims.Ports()), qPrintable(rig.State()));
    QCOMPARE(rig.window.TileCount(), 4);
    QCOMPARE(rig.window.Tile(1)->NameLabel()->text(), QString("COM102"));
    QVERIFY(!rig.window.StartButton()->isEnabled());

    // Each line judges its five units, then waits on its silent line for a sixth.
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
          for (int i = 0; i < 4; ++i) {
            if (rig.Judged(i) < 5 ||
                rig.station.Line(i).TheStation().Step() != StationStep::WaitingForUnit) {
              return false;
            }
          }
          return true;
        }(),
        qPrintable(rig.State()), kLimitMs);
    QVERIFY2(rig.station.Running(), qPrintable(rig.State()));
    const PortTotals totals = rig.station.Totals();
    QCOMPARE(totals.passed, 18);
    QCOMPARE(totals.failed, 2);
    QVERIFY(totals.unitsPerHour > 0);
    QVERIFY(rig.window.TotalsLabel()->text().startsWith(QString::fromUtf8("合格 18    不合格 2")));
    for (int i : {1, 3}) {
      QCOMPARE(rig.station.Line(i).TheStation().Counters().failed, 1);
      QVERIFY(rig.window.Tile(i)->CountsLabel()->text().contains(QString::fromUtf8("不合格 1")));
    }
    // With TARNWICK_SCREENSHOT_DIR set, the window after the run is saved for the README.
    if (const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR"); !folder.isEmpty())
      QVERIFY(rig.window.grab().save(folder + "/screenshot-multiport.png"));
    rig.window.StopButton()->click();
    QVERIFY(!rig.station.Running());
    QVERIFY(rig.window.StartButton()->isEnabled());
    // The next run goes on after the highest address a unit passed with.
    QCOMPARE(rig.window.FirstAddressEdit()->text(), QString("00000019"));

    const auto units = RecordedUnits();
    QCOMPARE(units.size(), std::size_t{20});
    std::set<std::string> passed;
    std::vector<const UnitRecord*> failed;
    std::map<std::string, int> perPort;
    for (const UnitRecord& u : units) {
      if (u.verdict == Verdict::Pass) {
        QVERIFY2(passed.insert(u.nodeAddress).second, u.nodeAddress.c_str());
      } else {
        failed.push_back(&u);
      }
      QCOMPARE(u.profileName, std::string("th_line.json"));
      ++perPort[u.port];
    }
    // No address was given to two units that passed, whichever port they came in on.
    std::set<std::string> want;
    for (int a = 1; a <= 18; ++a)
      want.insert(QString("%1").arg(a, 8, 10, QChar('0')).toStdString());
    QCOMPARE(passed, want);
    // Five units a port, each recorded with the port it was judged on.
    QCOMPARE(perPort, (std::map<std::string, int>{
                          {"COM101", 5}, {"COM102", 5}, {"COM103", 5}, {"COM104", 5}}));
    // The two failures on the lines with a faulty unit, with their address and reason; the
    // journal says the same under the same port.
    const QString reason = QString::fromUtf8("网络地址: 写入 3，读回 4");
    QCOMPARE(failed.size(), std::size_t{2});
    std::set<std::string> failPorts;
    for (const UnitRecord* u : failed) {
      failPorts.insert(u->port);
      QCOMPARE(u->reason, reason.toStdString());
      const QString line = QString("[%1] >").arg(QString::fromStdString(u->port)) +
                           QString::fromUtf8("产线模式:节点地址 %1 不合格,")
                               .arg(QString::fromStdString(u->nodeAddress)) +
                           reason;
      QVERIFY2(rig.journal.contains(line), qPrintable(line + "\n" + rig.journal.join("\n")));
    }
    QCOMPARE(failPorts, (std::set<std::string>{"COM102", "COM104"}));
  }

  void aPulledLineStopsOnlyItsOwnTile() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    DataSandbox data;
    QVERIFY(data.Ok());
    const QString profilePath = SaveThProfile(data.Path("th_line.json"));
    QVERIFY(!profilePath.isEmpty());
    SimLines sims(4, {}, 5);
    QVERIFY(sims.Ready());

    Rig rig(profilePath);
    QVERIFY2(rig.Start(sims.Ports()), qPrintable(rig.State()));
    // The third line is pulled once it has judged a unit.
    QTRY_VERIFY2_WITH_TIMEOUT(rig.Judged(2) >= 1, qPrintable(rig.State()), kLimitMs);
    sims.Pull(2);
    QTRY_VERIFY2_WITH_TIMEOUT(!rig.station.Line(2).Running(), qPrintable(rig.State()), kLimitMs);
    QVERIFY(rig.window.Tile(2)->Stopped());
    QVERIFY2(!rig.window.Tile(2)->DetailLabel()->text().isEmpty(), qPrintable(rig.State()));

    // The others finish their lines and go on waiting for units.
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
          for (int i : {0, 1, 3}) {
            if (rig.Judged(i) < 5) return false;
          }
          return true;
        }(),
        qPrintable(rig.State()), kLimitMs);
    for (int i : {0, 1, 3}) {
      QVERIFY2(rig.station.Line(i).Running(), qPrintable(rig.State()));
      QVERIFY(!rig.window.Tile(i)->Stopped());
      QCOMPARE(rig.station.Line(i).TheStation().Counters().passed, 5);
    }
    QVERIFY(rig.window.StopButton()->isEnabled());
    rig.window.StopButton()->click();
    QVERIFY(!rig.station.Running());
    // Fifteen units of the other lines and what the pulled one judged before it went.
    const auto units = RecordedUnits();
    QVERIFY2(units.size() >= 16, qPrintable(rig.State()));
  }

  // The page's context menu opens the window for the page's kind; the ports' traffic reaches
  // the monitor under their names.
  void thePageMenuOpensTheStationAndTrafficNamesThePort() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    DataSandbox data;
    QVERIFY(data.Ok());
    const QString profilePath = SaveThProfile(data.Path("th_line.json"));
    SimLines sims(1, {}, 1);
    QVERIFY(sims.Ready());
    Session session;
    MainView view(session);
    QStringList traffic;
    QObject::connect(&view, &MainView::portTraffic,
                     [&](const QString& port, TrafficDirection, std::span<const std::uint8_t>) {
                       traffic << port;
                     });
    QStringList log;
    QObject::connect(view.LogView(), &LogPage::lineAppended,
                     [&](LogSeverity, const QString&, const QString& source) { log << source; });
    auto& page = *view.TypedPage<HumidityPage>();
    QAction* entry = nullptr;
    for (QAction* action : page.actions()) {
      if (action->text() == QString::fromUtf8("多口产线")) entry = action;
    }
    QVERIFY(entry);
    entry->trigger();
    MultiPortWindow* window = view.MultiPort()->Window();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->Kind(), TerminalKind::Th);
    window->ProfilePathEdit()->setText(profilePath);
    window->PortsEdit()->setText("COM101");
    window->StartButton()->click();
    QVERIFY2(view.MultiPort()->Station()->Running(), qPrintable(window->NoticeLabel()->text()));
    QTRY_VERIFY_WITH_TIMEOUT(view.MultiPort()->Station()->Totals().passed == 1, kLimitMs);
    QVERIFY(!traffic.isEmpty());
    QVERIFY(traffic.count("COM101") == traffic.size());
    QVERIFY2(log.filter("[COM101] ").size() >= 1, qPrintable(log.join("\n")));
    window->close();
    QVERIFY(!view.MultiPort()->Station()->Running());
  }
};

TARNWICK_QTEST(PortStationEndToEndTest)
#include "port_station_e2e_qtest.moc"
