// The several-ports station's window on its own: how it reads the ports, what it refuses before
// asking to start, and how a port's tile shows its steps, verdicts and a stop.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "profile/profile.h"
#include "profile/profile_json.h"
#include "qt_test_registry.h"
#include "widgets/multi_port_window.h"
#include "widgets/port_choice.h"
#include "widgets/port_tile.h"
#include "widgets/station_panel.h"

using namespace tarnwick;

namespace {

// Tests the port text's parser, the window and a single tile, each on its own. Signal spies catch
// the window's start and stop requests, and the verdicts, counters and totals are handed in
// directly, so no station run is needed. The port table feeds ParsePortChoice and turns an
// accepted result back into text with PortChoiceText, which covers both directions with one row.
// Labels are compared with their full Chinese text, which U converts from UTF-8.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

class MultiPortWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void portsAreReadAsTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ports");  // empty: refused
    QTest::addColumn<QString>("shown");     // as the field shows the ports, or the refusal
    QTest::newRow("a range of names")
        << "COM100-COM103" << QList<int>{100, 101, 102, 103} << "COM100-COM103";
    // Commas, semicolons and blanks all separate, and the prefix may be in small letters or left
    // out. Neighbours typed singly, 11 and 12, come back as a range.
    QTest::newRow("names, numbers, commas and spaces")
        << " com7, 9  COM11;12" << QList<int>{7, 9, 11, 12} << "COM7, COM9, COM11-COM12";
    QTest::newRow("a range of numbers") << "1-3,5" << QList<int>{1, 2, 3, 5} << "COM1-COM3, COM5";
    // 5 and 2 are neither sorted nor joined, so the order typed is the order of the ports.
    QTest::newRow("the order given is kept") << "COM5,COM2" << QList<int>{5, 2} << "COM5, COM2";
    QTest::newRow("one port") << "COM255" << QList<int>{255} << "COM255";
    QTest::newRow("sixteen") << "COM1-COM16"
                             << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}
                             << "COM1-COM16";
    QTest::newRow("seventeen") << "COM1-COM16, COM20" << QList<int>{} << U("端口不能超过 16 个");
    // Each number here is a valid port by itself; it is the count of 255 that is refused.
    QTest::newRow("a huge range is refused at once")
        << "COM1-COM255" << QList<int>{} << U("端口不能超过 16 个");
    // COM3 is named once alone and once inside the range, and the message names just that port.
    QTest::newRow("twice") << "COM3, COM1-COM4" << QList<int>{} << U("端口重复:COM3");
    QTest::newRow("nothing") << "  , " << QList<int>{} << U("请输入端口");
    // One above the highest number accepted, 255; the COM0 row below tests the other end.
    QTest::newRow("no such COM number") << "COM256" << QList<int>{} << U("无法识别的端口:COM256");
    QTest::newRow("COM0") << "COM0" << QList<int>{} << U("无法识别的端口:COM0");
    // The message quotes the whole range as typed, not one of its ends.
    QTest::newRow("a backward range")
        << "COM5-COM3" << QList<int>{} << U("无法识别的端口:COM5-COM3");
    QTest::newRow("not a port") << "ttyUSB0" << QList<int>{} << U("无法识别的端口:ttyUSB0");
    QTest::newRow("two dashes") << "1-2-3" << QList<int>{} << U("无法识别的端口:1-2-3");
  }
  void portsAreReadAsTyped() {
    QFETCH(QString, text);
    QFETCH(QList<int>, ports);
    QFETCH(QString, shown);
    const auto parsed = ParsePortChoice(text);
    // An empty list marks a row that must be refused, and its "shown" column then holds the error
    // text.
    if (ports.isEmpty()) {
      QVERIFY(!parsed.ok());
      QCOMPARE(parsed.error(), shown);
      return;
    }
    // The message may be evaluated even when the check passes, so error() is read only from a
    // failed result.
    QVERIFY2(parsed.ok(), qPrintable(parsed.ok() ? QString() : parsed.error()));
    QCOMPARE(parsed.value(), std::vector<int>(ports.begin(), ports.end()));
    QCOMPARE(PortChoiceText(parsed.value()), shown);
  }

  void startAsksWithThePortsAndTheProfile() {
    QTemporaryDir folder;
    const QString profilePath = folder.filePath("th.json");
    // The window is given only a path, so a real profile of the same terminal kind must be on disk
    // before the last click.
    QVERIFY(SaveProfile(profilePath.toStdString(), DefaultProfile(TerminalKind::Th)).ok());

    MultiPortWindow window;
    window.SetTarget(TerminalKind::Th);
    window.SetFirstAddress("00000007");
    QSignalSpy asked(&window, &MultiPortWindow::startRequested);

    // Refused before anything is asked: bad ports, then no profile.
    window.PortsEdit()->setText("COM1-COM17");
    window.StartButton()->click();
    QCOMPARE(asked.count(), 0);
    QCOMPARE(window.NoticeLabel()->text(), U("端口不能超过 16 个"));
    // The ports are now in order, which leaves the missing profile as the reason for refusal. Only
    // the presence of a notice is checked, not its wording.
    window.PortsEdit()->setText("com3 , com4");
    window.StartButton()->click();
    QCOMPARE(asked.count(), 0);
    QVERIFY(!window.NoticeLabel()->text().isEmpty());

    window.ProfilePathEdit()->setText(profilePath);
    window.StartButton()->click();
    QCOMPARE(asked.count(), 1);
    // An accepted start also clears the notice left by the refusal before it.
    QVERIFY(window.NoticeLabel()->text().isEmpty());
    QCOMPARE(asked[0][0].value<std::vector<int>>(), (std::vector<int>{3, 4}));
    // The field is rewritten in the normal form: "com3 , com4" becomes a range.
    QCOMPARE(window.PortsEdit()->text(), QString("COM3-COM4"));
  }

  void tilesStandInASquareAndTheRunLocksTheChoice() {
    MultiPortWindow window;
    window.SetPorts({"COM1", "COM2", "COM3", "COM4"});
    QCOMPARE(window.TileCount(), 4);
    QCOMPARE(window.Tile(3)->NameLabel()->text(), QString("COM4"));
    window.SetPorts({"COM9"});
    QCOMPARE(window.TileCount(), 1);
    // Counts the tiles that are still children of the window, so the four old ones must be gone
    // and not merely hidden or left out of TileCount.
    QCOMPARE(window.findChildren<PortTile*>().size(), 1);

    // The close below asks for a stop while the window is in this running state.
    window.SetRunning(true);
    QVERIFY(!window.StartButton()->isEnabled());
    QVERIFY(!window.PortsEdit()->isEnabled());
    QVERIFY(window.StopButton()->isEnabled());
    QSignalSpy stop(&window, &MultiPortWindow::stopRequested);
    window.show();
    window.close();
    QCOMPARE(stop.count(), 1);  // a closed window leaves no ports running unseen

    window.ShowTotals({18, 2, 2540.4});
    // The rate is shown without its fraction: 2540.4 becomes 2540.
    QCOMPARE(window.TotalsLabel()->text(), U("合格 18    不合格 2    2540 台/小时"));
  }

  void aTileShowsTheVerdictThenWhyThePortStopped() {
    PortTile tile("COM102");
    tile.ShowStep(StationStep::Writing);
    QCOMPARE(tile.VerdictLabel()->text(), U("检测中"));

    UnitVerdict fail;
    fail.verdict = Verdict::Fail;
    fail.nodeAddress = "00000003";
    // The values are the one written and the one read back, in that order; the tile shows the
    // field's name in Chinese.
    fail.differences = {{RadioSide::Lora, "network_address", "3", "4"}};
    tile.ShowVerdict(fail);
    QCOMPARE(tile.VerdictLabel()->text(), U("不合格"));
    QCOMPARE(tile.VerdictLabel()->palette().color(QPalette::Window), kStationFailColour);
    QCOMPARE(tile.DetailLabel()->text(), U("节点地址 00000003\n网络地址: 写入 3，读回 4"));

    UnitVerdict pass;
    pass.verdict = Verdict::Pass;
    pass.nodeAddress = "00000004";
    tile.ShowVerdict(pass);
    QCOMPARE(tile.VerdictLabel()->text(), U("合格"));
    QCOMPARE(tile.VerdictLabel()->palette().color(QPalette::Window), kStationPassColour);
    // The whole detail text is compared, so nothing of the failed unit's difference may remain.
    QCOMPARE(tile.DetailLabel()->text(), U("节点地址 00000004"));

    QVERIFY(!tile.Stopped());
    tile.ShowStopped(U("串口已断开"));
    QVERIFY(tile.Stopped());
    // The last verdict stays: the unit it names was judged.
    QCOMPARE(tile.VerdictLabel()->text(), U("合格"));
    // The reason for the stop is added as a line below the unit's address and does not replace it.
    QCOMPARE(tile.DetailLabel()->text(), U("节点地址 00000004\n串口已断开"));
    tile.ShowCounters({4, 1, 0});
    QCOMPARE(tile.CountsLabel()->text(), U("合格 4    不合格 1"));
    // Clears the stop mark together with the details, so a tile can be used again after a stop.
    tile.Reset();
    QVERIFY(!tile.Stopped());
    QVERIFY(tile.DetailLabel()->text().isEmpty());
  }
};

TARNWICK_QTEST(MultiPortWindowTest)
#include "multi_port_window_qtest.moc"
