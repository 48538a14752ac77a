// The station's window on its own: what it refuses before asking to start, what a start asks
// for, and how the station's steps, verdicts and counts look. With TARNWICK_SCREENSHOT_DIR set,
// a failed unit's verdict is saved there as screenshot-station.png.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "fonts.h"
#include "protocol/radio_block.h"
#include "qt_test_registry.h"
#include "results/sqlite_results_store.h"
#include "results/unit_record.h"
#include "station/next_address.h"
#include "station/station_texts.h"
#include "widgets/station_panel.h"

using namespace tarnwick;

// Drives a StationPanel with no station behind it: the tests choose a terminal kind, an address
// and files through its setters, click its buttons, and read the outcome from its labels and from
// the StationRequest that startRequested carries. They also play the station's part, calling
// SetRunning, ShowStep, ShowVerdict and ShowCounters themselves, since a click on start only asks
// for a run. Profiles and unit lists are real files in one temporary directory shared by the
// tests. The last test adds a results store to work out the first address. The metatype
// declarations let the data tables carry verdicts and kinds.
Q_DECLARE_METATYPE(tarnwick::UnitVerdict)
Q_DECLARE_METATYPE(tarnwick::TerminalKind)

namespace {

// Decodes UTF-8 bytes, so that Chinese literals and the shared text constants can be compared with
// what the labels show.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

// A temperature/humidity profile as a technician saves it; its SHA-256 is below.
constexpr char kThProfile[] = R"({
  "kind": "th",
  "format_version": 1,
  "frequency": "470.5",
  "breathing_time": "16ms",
  "node_address": "00012345",
  "network_address": "3",
  "power": "Level5",
  "collection_time": "30",
  "temperature_alarm": "-10",
  "humidity_alarm": "85"
}
)";
// Taken over the exact bytes above, the final line break included; any edit to the profile, even
// of its spacing, needs a new digest here.
constexpr char kThProfileSha256[] =
    "07c2e296d3054ed047bceed8ebfa3f788cc250ec582e8ef464ce615bb205d8c8";

// Reads the palette's Window role, where the panel is expected to put the verdict's colour.
QColor Background(const QLabel& label) {
  return label.palette().color(QPalette::Window);
}

}  // namespace

// The directory is the only state the tests share; each test builds its own panel.
class StationPanelTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  // Gives the full path, or an empty string when the file could not be written whole. An existing
  // file of that name is replaced, which some tests use to change a file the panel has already
  // been given. The file is closed on return, so its bytes are there for the panel to read.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
  }
  QString ThProfile() { return Write("th_line.json", kThProfile); }

 private slots:
  void initTestCase() {
    // A failure here stops the whole run, since without the directory Write has nowhere to put its
    // files.
    QVERIFY(dir_.isValid());
    InstallFonts();
  }

  void startIsRefusedWithoutAProfile() {
    StationPanel panel;
    QSignalSpy starts(&panel, &StationPanel::startRequested);
    panel.StartButton()->click();
    QCOMPARE(starts.count(), 0);
    // A disabled button would also send no request; the notice shows that the click was taken and
    // then refused.
    QCOMPARE(panel.NoticeLabel()->text(), U(kNoProfileChosenText));
    QCOMPARE(panel.NoticeLabel()->palette().color(QPalette::WindowText), kStationFailColour);
  }

  // Each row spoils one thing in a good profile, and "named" is the key that the notice has to
  // mention. For the misspelt key that is the wrong spelling found in the file, not the one it was
  // meant to be.
  void refusedProfileIsNamedAndNotKept_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("named");
    QByteArray another(kThProfile);
    another.replace("\"th\"", "\"smoke\"");
    QByteArray outOfRange(kThProfile);
    outOfRange.replace("\"470.5\"", "\"2000\"");
    QByteArray misspelt(kThProfile);
    misspelt.replace("\"humidity_alarm\"", "\"humidity_alarn\"");
    QByteArray version(kThProfile);
    version.replace("\"format_version\": 1", "\"format_version\": 9");
    QTest::newRow("another kind") << another << "kind";
    QTest::newRow("out of range") << outOfRange << "frequency";
    QTest::newRow("misspelt key") << misspelt << "humidity_alarn";
    QTest::newRow("unknown format") << version << "format_version";
  }
  void refusedProfileIsNamedAndNotKept() {
    QFETCH(QByteArray, content);
    QFETCH(QString, named);
    StationPanel panel;
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("1");
    // A good profile goes in first, so that the checks below show what a refused file does to an
    // earlier choice.
    panel.SetProfilePath(ThProfile());
    QVERIFY(!panel.ProfilePathEdit()->text().isEmpty());

    panel.SetProfilePath(Write("bad.json", content));
    QVERIFY2(panel.NoticeLabel()->text().contains(named), qPrintable(panel.NoticeLabel()->text()));
    // The refused file also takes the earlier choice away; if the good profile stayed, the start
    // below would go ahead with a file other than the one last picked.
    QVERIFY(panel.ProfilePathEdit()->text().isEmpty());
    QSignalSpy starts(&panel, &StationPanel::startRequested);
    panel.StartButton()->click();
    QCOMPARE(starts.count(), 0);
  }

  void startAsksWithWhatWasChosen() {
    StationPanel panel;
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("00000007");
    panel.SetProfilePath(ThProfile());
    panel.CountUpBox()->setChecked(false);
    StationRequest asked;
    int starts = 0;
    // Copies the request, so its fields can still be read after the signal is over. The connection
    // is direct, so the copy is filled in by the time click() returns.
    connect(&panel, &StationPanel::startRequested, [&](const StationRequest& r) {
      asked = r;
      ++starts;
    });
    panel.StartButton()->click();
    QCOMPARE(starts, 1);
    QCOMPARE(asked.kind, TerminalKind::Th);
    // The zero-padded text "00000007" is asked for as the number 7.
    QCOMPARE(asked.firstNodeAddress, 7);
    QVERIFY(!asked.countUp);
    QVERIFY(!asked.reuseAddresses);
    // With no list chosen, the units are absent altogether and the list's hash is empty.
    QVERIFY(!asked.units);
    QVERIFY(asked.unitListHash.isEmpty());
    QCOMPARE(asked.profileName, QString("th_line.json"));
    QCOMPARE(asked.profileHash, QString(kThProfileSha256));
    // The request carries the values read from the profile, not just its name and hash.
    QCOMPARE(asked.profile.lora->at("network_address"), std::string("3"));

    panel.SetUnitListPath(Write("units.csv", "node_address\n1001\n1002\n"));
    panel.StartButton()->click();
    QCOMPARE(starts, 2);
    QVERIFY(asked.units);
    // The heading line is not counted as a unit.
    QCOMPARE(asked.units->Count(), std::size_t{2});
    // The list is known by its bytes: another list, or the same file changed, is another.
    const QString listHash = asked.unitListHash;
    // 64 characters is the length of a SHA-256 digest in hexadecimal.
    QCOMPARE(listHash.size(), 64);
    // The file changes on disk without being chosen again, so the next start must go by the bytes
    // it holds now, not by those read when it was picked.
    Write("units.csv", "node_address\n1001\n1003\n");
    panel.StartButton()->click();
    QVERIFY(asked.unitListHash != listHash);
  }

  // Giving an address twice is chosen for one run: the box starts unticked, is locked while
  // the station runs, and is unticked again when the run ends.
  void reusingAddressesIsADeliberateChoiceForOneRun() {
    StationPanel panel;
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("5");
    panel.SetProfilePath(ThProfile());
    QVERIFY(!panel.ReuseBox()->isChecked());
    StationRequest asked;
    connect(&panel, &StationPanel::startRequested, [&](const StationRequest& r) { asked = r; });
    panel.ReuseBox()->setChecked(true);
    panel.StartButton()->click();
    QVERIFY(asked.reuseAddresses);
    // The click above only sent the request; the panel counts as running once it is told so.
    panel.SetRunning(true);
    QVERIFY(!panel.ReuseBox()->isEnabled());
    panel.SetRunning(false);
    QVERIFY(panel.ReuseBox()->isEnabled());
    // A tick left over from one run would let the next one give addresses twice without anyone
    // having chosen it.
    QVERIFY(!panel.ReuseBox()->isChecked());
  }

  // Files saved before a setting existed are kept; the notice and the start say what they lack.
  void filesLackingValuesAreKeptWithWarnings() {
    StationPanel panel;
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("1");
    QByteArray older(kThProfile);
    older.replace("  \"humidity_alarm\": \"85\"\n", "");
    // With the last key gone, the comma before it has to go too, or the file would be refused as
    // malformed JSON and never reach the check for missing values.
    older.replace("\"-10\",", "\"-10\"");
    const QString profileWarning = U("配置文件缺少 humidity_alarm，已取页面默认值：90");
    panel.SetProfilePath(Write("older.json", older));
    QVERIFY(!panel.ProfilePathEdit()->text().isEmpty());
    QCOMPARE(panel.NoticeLabel()->text(), profileWarning);
    QCOMPARE(panel.NoticeLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));

    const QString listWarning = U("逐台列表第 3 行缺少 network_address，沿用配置中的值");
    panel.SetUnitListPath(Write("short.csv", "node_address,network_address\n1001,4\n1002\n"));
    QVERIFY(!panel.UnitListPathEdit()->text().isEmpty());
    // The notice now speaks of the list alone: the number of units, then its warning on a line of
    // its own.
    QCOMPARE(panel.NoticeLabel()->text(), U("逐台列表共 2 台") + '\n' + listWarning);

    StationRequest asked;
    connect(&panel, &StationPanel::startRequested, [&](const StationRequest& r) { asked = r; });
    panel.StartButton()->click();
    QCOMPARE(asked.profile.lora->at("humidity_alarm"), std::string("90"));
    // The profile's warning is no longer in the notice but still goes with the request, ahead of
    // the list's.
    QCOMPARE(asked.warnings.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(asked.warnings[0].Text()), profileWarning);
    QCOMPARE(QString::fromStdString(asked.warnings[1].Text()), listWarning);
  }

  void badChoicesAreRefused_data() {
    // An empty unit list means that no list is chosen and the address alone is at fault; the rows
    // with a list use the valid address "1".
    QTest::addColumn<QString>("firstAddress");
    QTest::addColumn<QByteArray>("unitList");
    QTest::addColumn<QString>("notice");
    QTest::newRow("address not a number") << "12abc" << QByteArray() << U(kBadFirstAddressText);
    QTest::newRow("address empty") << "" << QByteArray() << U(kBadFirstAddressText);
    QTest::newRow("list bad row") << "1" << QByteArray("node_address\n1001\nx2\n")
                                  << U("逐台列表第 3 行");
    QTest::newRow("list unknown key")
        << "1" << QByteArray("serial_number\n1001\n") << U("serial_number");
  }
  void badChoicesAreRefused() {
    QFETCH(QString, firstAddress);
    QFETCH(QByteArray, unitList);
    QFETCH(QString, notice);
    StationPanel panel;
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress(firstAddress);
    panel.SetProfilePath(ThProfile());
    if (!unitList.isEmpty()) {
      // A list refused when chosen is not kept; one spoilt afterwards is refused at the start.
      const QString path = Write("list.csv", "node_address\n5\n");
      panel.SetUnitListPath(path);
      // The list was accepted when chosen, so the refusal below can only come from the start
      // reading the file again.
      QCOMPARE(panel.UnitListPathEdit()->text(), path);
      QVERIFY(!Write("list.csv", unitList).isEmpty());
    }
    QSignalSpy starts(&panel, &StationPanel::startRequested);
    panel.StartButton()->click();
    QCOMPARE(starts.count(), 0);
    // Only part of the notice is compared, as the rows with a list name just the line or key at
    // fault.
    QVERIFY2(panel.NoticeLabel()->text().contains(notice), qPrintable(panel.NoticeLabel()->text()));
  }

  void verdictShowsColourTextAndWhy_data() {
    QTest::addColumn<TerminalKind>("kind");
    QTest::addColumn<UnitVerdict>("verdict");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("beeps");
    // A pass still has a detail to show: the address the unit had before it was written. It makes
    // no beep, while each failing row expects one.
    QTest::newRow("pass") << TerminalKind::Th << UnitVerdict{Verdict::Pass, "00000001", "V1.0", {},
                                                             CoreMessage{}, "00012345"}
                          << U("合格") << kStationPassColour << U("写入前地址 00012345") << 0;
    const FieldDifference network{RadioSide::Lora, "network_address", "3", "4"};
    QTest::newRow("differing field")
        << TerminalKind::Th
        << UnitVerdict{Verdict::Fail, "00000003", "V1.0", {network}, "网络地址: 写入 3，读回 4"}
        << U("不合格") << kStationFailColour << U("网络地址: 写入 3，读回 4") << 1;
    // The verdict's own message is just "x", so the expected text can only have been built from
    // the field difference, with the NB side named in front.
    const FieldDifference port{RadioSide::Nb, "remote_port", "5683", "5684"};
    QTest::newRow("nb field") << TerminalKind::Smoke
                              << UnitVerdict{Verdict::Fail, "7", "V2", {port}, "x"} << U("不合格")
                              << kStationFailColour << U("NB 远程端口: 写入 5683，读回 5684") << 1;
    // Here no field differs, so the message itself has to be shown as the reason.
    QTest::newRow("no answer")
        << TerminalKind::Th
        << UnitVerdict{Verdict::Fail, "00000004", "V1.0", {}, CoreMessage{kWriteNoAnswerText}}
        << U("不合格") << kStationFailColour << U("写入配置无应答") << 1;
    QTest::newRow("port lost")
        << TerminalKind::Th
        << UnitVerdict{Verdict::Fail, "00000004", "V1.0", {}, CoreMessage{kPortLostText}}
        << U("不合格") << kStationFailColour << U("串口已断开") << 1;
  }
  void verdictShowsColourTextAndWhy() {
    QFETCH(TerminalKind, kind);
    QFETCH(UnitVerdict, verdict);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, detail);
    QFETCH(int, beeps);
    StationPanel panel;
    panel.SetTarget(kind);
    int beeped = 0;
    // Counts the beeps in place of sounding them.
    panel.SetBeeper([&beeped] { ++beeped; });
    panel.SetRunning(true);
    // Puts the panel in the neutral checking state first, so that the colour and text seen after
    // the verdict must have come from it.
    panel.ShowStep(StationStep::Writing);
    QCOMPARE(panel.VerdictLabel()->text(), U(kStationCheckingText));
    QCOMPARE(Background(*panel.VerdictLabel()), kStationIdleColour);

    panel.ShowVerdict(verdict);
    QCOMPARE(panel.VerdictLabel()->text(), text);
    QCOMPARE(Background(*panel.VerdictLabel()), colour);
    QVERIFY2(panel.DetailLabel()->text().contains(detail), qPrintable(panel.DetailLabel()->text()));
    QCOMPARE(beeped, beeps);
    QCOMPARE(panel.RecentList()->count(), 1);
    // The recent list repeats the result in words, so it can be read there without the colour.
    QVERIFY(panel.RecentList()->item(0)->text().contains(text));

    // The next unit clears the verdict of the last.
    panel.ShowStep(StationStep::Writing);
    QCOMPARE(Background(*panel.VerdictLabel()), kStationIdleColour);
    QVERIFY(panel.DetailLabel()->text().isEmpty());
  }

  void stepsCountsAndTheLastUnits() {
    StationPanel panel;
    panel.ShowStep(StationStep::AwaitingRemoval);
    QCOMPARE(panel.StepLabel()->text(), U("请取下终端"));
    panel.ShowCounters({4, 1, 1234.6});
    // The hourly rate is rounded to a whole number: 1234.6 shows as 1235.
    QCOMPARE(panel.CountersLabel()->text(), U("合格 4    不合格 1    1235 台/小时"));

    // Five verdicts more than the list keeps, so the oldest five have to go.
    for (int i = 1; i <= StationPanel::kRecentUnits + 5; ++i) {
      panel.ShowVerdict({Verdict::Pass, std::to_string(i), "V1", {}, ""});
    }
    QCOMPARE(panel.RecentList()->count(), StationPanel::kRecentUnits);
    // The newest unit is on top. The spaces around the number make it match whole, not as part of
    // a longer one.
    QVERIFY(panel.RecentList()->item(0)->text().contains(
        QString(" %1 ").arg(StationPanel::kRecentUnits + 5)));
  }

  void runningLocksTheChoiceAndStopAsks() {
    StationPanel panel;
    QSignalSpy stops(&panel, &StationPanel::stopRequested);
    QVERIFY(!panel.StopButton()->isEnabled());
    panel.SetRunning(true);
    QVERIFY(!panel.StartButton()->isEnabled());
    QVERIFY(!panel.FirstAddressEdit()->isEnabled());
    QVERIFY(panel.StopButton()->isEnabled());
    QVERIFY(panel.ExportButton()->isEnabled());
    // The page asked for another kind meanwhile: the running choice stays.
    panel.SetTarget(TerminalKind::Smoke);
    panel.SetFirstAddress("9");
    // No kind was set before the run, so this is the one that a new panel starts with.
    QCOMPARE(panel.Kind(), TerminalKind::Th);
    QVERIFY(panel.FirstAddressEdit()->text() != "9");
    panel.StopButton()->click();
    QCOMPARE(stops.count(), 1);

    // Closing the window ends the run too.
    panel.show();
    panel.close();
    // One stop from the button and one from closing: the panel still counts as running, because
    // nothing has told it that the run is over.
    QCOMPARE(stops.count(), 2);
    panel.SetRunning(false);
    panel.show();
    panel.close();
    // With no run going on, closing the window asks for nothing.
    QCOMPARE(stops.count(), 2);
  }

  void anotherKindDropsTheChosenProfile() {
    StationPanel panel;
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("1");
    panel.SetProfilePath(ThProfile());
    // Setting the same kind again, even with another first address, must not cost the technician
    // the chosen profile.
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("5");
    QVERIFY(!panel.ProfilePathEdit()->text().isEmpty());
    panel.SetTarget(TerminalKind::Angle);
    panel.SetFirstAddress("5");
    // A profile belongs to one kind of terminal, so the temperature/humidity file cannot stay
    // chosen for an angle terminal.
    QVERIFY(panel.ProfilePathEdit()->text().isEmpty());
    QVERIFY(panel.windowTitle().contains(U("倾角")));
  }

  void screenshot() {
    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TARNWICK_SCREENSHOT_DIR is not set");
    StationPanel panel;
    // The failed verdict below would otherwise sound the beeper.
    panel.SetBeeper([] {});
    panel.SetTarget(TerminalKind::Th);
    panel.SetFirstAddress("00000001");
    panel.SetProfilePath(ThProfile());
    panel.SetRunning(true);
    const FieldDifference network{RadioSide::Lora, "network_address", "3", "4"};
    panel.ShowVerdict({Verdict::Pass, "00000001", "TH-V1.0", {}, ""});
    panel.ShowVerdict({Verdict::Pass, "00000002", "TH-V1.0", {}, ""});
    panel.ShowVerdict({Verdict::Fail,
                       "00000003",
                       "TH-V1.0",
                       {network},
                       {"网络地址: 写入 3，读回 4"},
                       "00012347"});
    // This step may follow the failed verdict without spoiling the picture; the Writing step would
    // clear it.
    panel.ShowStep(StationStep::AwaitingRemoval);
    panel.ShowCounters({2, 1, 1410});
    panel.resize(900, 720);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.grab().save(folder + "/screenshot-station.png"));
  }

  // The window after a restart on a line whose results already hold passed units: the first
  // address goes on after the highest of them (the runner offers what the store says). With
  // TARNWICK_SCREENSHOT_DIR set it is saved as screenshot-station-restart.png.
  void afterARestartTheAddressGoesOnFromTheResults() {
    QTemporaryDir data;
    SqliteResultsStore store;
    QVERIFY(store.Open(QFile::encodeName(data.filePath("results.sqlite")).toStdString()).ok());
    // 1004 is stored after 1005, so going on from the latest record instead of the highest address
    // would give 1005 again.
    for (int address : {1001, 1002, 1003, 1005, 1004}) {
      UnitRecord unit;
      unit.kind = TerminalKind::Th;
      unit.nodeAddress = FormatAddress8(address);
      unit.verdict = Verdict::Pass;
      QVERIFY(store.Record(unit).ok());
    }
    // The verdict is left at its default, and the test relies on that not being a pass: if this
    // unit counted, the next address would be 1007.
    UnitRecord failed;  // a failed unit's address may be given again
    failed.kind = TerminalKind::Th;
    failed.nodeAddress = FormatAddress8(1006);
    QVERIFY(store.Record(failed).ok());

    StationPanel panel;
    panel.SetBeeper([] {});
    panel.SetTarget(TerminalKind::Th);
    const auto next = ContinuingNodeAddress(store, TerminalKind::Th);
    QVERIFY(next.ok());
    panel.SetFirstAddress(QString::fromStdString(FormatAddress8(next.value())));
    panel.SetProfilePath(ThProfile());
    // The highest passed address is 1005, so the next is 1006, padded to eight digits.
    QCOMPARE(panel.FirstAddressEdit()->text(), QString("00001006"));

    const QString folder = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR");
    // Returns instead of skipping, because the checks above have already run and should be
    // reported as passed.
    if (folder.isEmpty()) return;
    panel.resize(900, 720);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.grab().save(folder + "/screenshot-station-restart.png"));
  }
};

TARNWICK_QTEST(StationPanelTest)
#include "station_panel_qtest.moc"
