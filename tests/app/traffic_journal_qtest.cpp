// The window's side of the traffic monitor and the journal: the session reports every message
// both ways, the toolbar opens the monitor, the log page's lines, the traffic and the report
// rows reach the journal file, a journal that cannot write says so once, the journal's
// settings, and "保存日志" on the log page.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/app_test_support.h"
#include "journal_links.h"
#include "journal_settings.h"
#include "journal_writer.h"
#include "main_window.h"
#include "pages/page_settings.h"
#include "qt_test_registry.h"
#include "settings/settings_reader.h"
#include "text_toolbar.h"
#include "traffic_dock.h"
#include "widgets/traffic_model.h"
#include "widgets/traffic_monitor.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using namespace std::chrono;

namespace {

// Feeds log lines and terminal frames through a session and its window by hand, then checks what
// comes out in the traffic signal, the monitor's rows, the journal file and the saved log. Where
// frames or journal lines are under test, the session's pacer is stopped first, so steps happen
// when the test asks for them. Fixed clocks make time stamps and the journal's file name
// predictable. Output is looked at only after it has been pushed along: ticks for the session and
// the monitor, Flush for the journal.
struct Seen {
  TrafficDirection direction;
  Bytes bytes;
  // Lets QCOMPARE compare whole vectors, so a wrong direction, a changed byte, a split message or
  // a different order fails the test.
  bool operator==(const Seen&) const = default;
};

// Fixes the journal's date as well as its time: the day ends up in the file name
// (tarnwick-2026-12-16.log) and the hour in the line stamps.
LocalMillis Noon() {
  return LocalMillis{local_days{year{2026} / 12 / 16}} + hours{12};
}

// A file that cannot be opened gives an empty string, so the caller's checks on the content fail.
// It is opened without QIODevice::Text, so line ends are compared as they are on disk.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The byte before the closing 16 is the low byte of the sum of all bytes before it: 5E + 4 × FF +
// B0 + E3 + 01 + 00 = 5EE, hence EE.
const Bytes kVersionRead{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16};

}  // namespace

// As the class is defined in a .cpp file, its Q_OBJECT code comes from the .moc include at the
// end, without which it does not link. QtTest runs the private slots as tests, except that a slot
// ending in _data supplies the rows for the slot it is named after.
class TrafficJournalTest : public QObject {
  Q_OBJECT
 private slots:
  void sessionReportsEveryMessageBothWays() {
    Session session;
    session.Pacer().Stop();
    std::vector<Seen> seen;
    connect(&session, &Session::traffic, this,
            [&](TrafficDirection d, std::span<const std::uint8_t> b) {
              // The span only borrows the sender's bytes, so they are copied to outlive the
              // signal.
              seen.push_back({d, Bytes(b.begin(), b.end())});
            });
    // A closed port sends nothing, so there is nothing to show.
    (void)session.Send(0xB0, 0xE3);
    (void)session.Write(Bytes{0x5E, 0x16});
    QVERIFY(seen.empty());

    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Ok);
    const Bytes ack{0x5E, 0x00, 0x00, 0x30, 0x39, 0x16};
    QCOMPARE(session.Write(ack), SerialStatus::Ok);
    const Bytes reply = TerminalFrame(0xB0, 0xE3, TextPayload("TH-1"));
    Receive(session, reply);
    // With the pacer stopped nothing else steps the session, so the reply gets its ticks here
    // before the list is compared.
    for (int i = 0; i < 30; ++i) session.Tick();
    // Send is reported as the complete framed message, while Write is reported just as it was
    // given, without a frame around it.
    QCOMPARE(seen, (std::vector<Seen>{{TrafficDirection::ToTerminal, kVersionRead},
                                      {TrafficDirection::ToTerminal, ack},
                                      {TrafficDirection::FromTerminal, reply}}));
  }

  void toolbarOpensTheMonitorWhichShowsTheTraffic() {
    Session session;
    session.Pacer().Stop();
    MainWindow frame(session);
    QAction* open = frame.ToolBar()->Actions().monitor;
    QVERIFY(open);
    QCOMPARE(open->text(), QString::fromUtf8("监视"));
    TrafficDock* dock = frame.Traffic();
    QVERIFY(!dock->isVisible());
    // Set before the frame is delivered, so the row's time is fixed whichever moment it is taken
    // at.
    dock->SetClock([] { return QTime(10, 18, 15, 123); });
    dock->Monitor()->SetAutoTick(false);

    // Delivered while the dock is still hidden: traffic from before the monitor was opened must
    // show up in it too.
    Deliver(*frame.View(), TerminalFrame(0xB0, 0xE3, TextPayload("TH-1")));
    open->trigger();
    QVERIFY(dock->isVisible());
    QVERIFY(dock->isFloating());
    dock->Monitor()->Tick();
    const TrafficModel& model = *dock->Monitor()->Model();
    QCOMPARE(model.rowCount(), 1);
    // 04 counts the text bytes 54 48 2D 31, which spell TH-1; the sum of everything before 58 is
    // 358, whose low byte makes the check correct.
    QCOMPARE(TrafficLineText(model.Line(0)),
             QString::fromUtf8("10:18:15.123 收 5E 00 00 30 39 B0 E3 04 54 48 2D 31 58 16  "
                               "温度 读版本应答，版本\"TH-1\"，校验正确"));
  }

  void journalGetsLogLinesTrafficAndRecords() {
    QTemporaryDir folder;
    Session session;
    session.Pacer().Stop();
    MainWindow frame(session);
    frame.Traffic()->SetClock([] { return QTime(12, 0); });
    JournalWriter journal(JournalSettings{folder.path().toStdString(), 30, 10'000'000}, Noon);
    LinkJournal(journal, frame);
    MainView& view = *frame.View();
    view.Log(LogSeverity::Error, ">串口无响应,请选择设备串口后重试!");
    Deliver(view, TerminalFrame(0xB0, 0x01, {0x00, 0x24, 0x00, 0xFA, 0x03, 0xE8}));
    // Must come before the file is read, so that the lines handed over so far are in it.
    journal.Flush();

    const QString text = ReadText(folder.path() + "/tarnwick-2026-12-16.log");
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    // The view's start-up lines come first, though they were written before the journal.
    QVERIFY2(lines.size() >= 8, qPrintable(text));
    QCOMPARE(lines[0],
             QString::fromUtf8("2026-12-16T12:00:00.000 日志 >传感器终端配置工具,启动完成...."));
    QVERIFY2(text.contains(QString::fromUtf8("日志 >串口无响应,请选择设备串口后重试!\n")),
             qPrintable(text));
    // The expected text stops after the payload's last byte, leaving out the check byte; the
    // meaning at the end of the line is checked separately below.
    QVERIFY2(text.contains(QString::fromUtf8("通信 收 5E 00 00 30 39 B0 01 06 00 24 00 FA 03 "
                                             "E8 ")),
             qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("温度 正常上报，校验正确\n")), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8(" 记录 温度 | ")), qPrintable(text));
  }

  void journalThatCannotWriteSaysSoOnceAndTheToolGoesOn() {
    QTemporaryDir root;
    // A plain file stands where the journal's parent folder should be, so creating the folder
    // fails whatever rights the test runs with.
    QFile blocker(root.path() + "/blocked");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Session session;
    session.Pacer().Stop();
    MainWindow frame(session);
    JournalWriter journal(JournalSettings{(root.path() + "/blocked/journal").toStdString()}, Noon);
    LinkJournal(journal, frame);
    MainView& view = *frame.View();
    for (int i = 0; i < 3; ++i) {
      view.Log(LogSeverity::Normal, QString(">line %1").arg(i));
      // Flushing inside the loop gives every line its own failed attempt; three failures must
      // still leave a single red entry.
      journal.Flush();
    }
    int red = 0;
    for (const LogEntry& e : LogEntries(*view.LogView())) {
      if (e.colour == kRedColour) {
        ++red;
        QVERIFY2(e.text.startsWith(QString::fromUtf8(">日志文件夹无法创建:") + root.path()),
                 qPrintable(e.text));
      }
    }
    QCOMPARE(red, 1);
  }

  void journalSettingsFromTheIniFile_data() {
    QTest::addColumn<QString>("keepDays");
    QTest::addColumn<QString>("maxFileMb");
    QTest::addColumn<int>("days");
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<int>("warnings");
    // A null string means the key is left out of the file, which is not the same as an empty
    // value.
    QTest::newRow("unset") << QString() << QString() << 30 << 10'000'000ull << 0;
    // Megabytes are decimal: 2 becomes 2,000,000 bytes.
    QTest::newRow("set") << "7"
                         << "2" << 7 << 2'000'000ull << 0;
    // Values out of range are not clamped: 0 days and 5000 MB both fall back to the defaults, 30
    // and 10,000,000, with one warning apiece.
    QTest::newRow("out of range") << "0"
                                  << "5000" << 30 << 10'000'000ull << 2;
    QTest::newRow("not numbers") << "week"
                                 << "1.5" << 30 << 10'000'000ull << 2;
  }

  void journalSettingsFromTheIniFile() {
    QFETCH(QString, keepDays);
    QFETCH(QString, maxFileMb);
    QTemporaryDir folder;
    const QString path = folder.path() + "/t.ini";
    {
      // QSettings writes its pending values when destroyed, so the block has to end before the
      // file is read.
      QSettings ini(path, QSettings::IniFormat);
      if (!keepDays.isNull()) ini.setValue(kJournalKeepDaysKey, keepDays);
      if (!maxFileMb.isNull()) ini.setValue(kJournalMaxFileMbKey, maxFileMb);
      ini.setValue(kJournalFolderKey, "/srv/journal");
    }
    const SettingsRead read = ReadSettingsFile(SettingsFileAt(path.toStdString()));
    const QByteArray oldVariable = qgetenv(kJournalFolderVariable);
    // Were the variable still set, it would hide the folder from the file and the check for
    // /srv/journal would fail.
    qunsetenv(kJournalFolderVariable);
    const QStringList warnings = SettingsWarningTexts(read.warnings);
    const JournalSettings s = JournalSettingsOf(read.settings);
    QTEST(s.keepDays, "days");
    // QTEST needs the same type as the data column, hence the cast to qulonglong.
    QTEST(static_cast<qulonglong>(s.maxFileBytes), "bytes");
    QTEST(static_cast<int>(warnings.size()), "warnings");
    QCOMPARE(QString::fromStdString(s.folder.string()), QString("/srv/journal"));
    // The variable wins over the setting (tests keep the journal out of the user's home).
    qputenv(kJournalFolderVariable, folder.path().toLocal8Bit());
    QCOMPARE(QString::fromStdString(JournalSettingsOf(read.settings).folder.string()),
             folder.path());
    qputenv(kJournalFolderVariable, oldVariable);
  }

  void saveLogWritesWhatThePageShows() {
    Session session;
    MainWindow frame(session);
    LogPage& log = *frame.View()->LogView();
    log.Append(LogSeverity::Error, QString::fromUtf8(">串口无响应,请选择设备串口后重试!"));
    QTemporaryDir folder;
    const QString path = folder.path() + "/log.txt";
    // SaveTo returns the reason for a failure, so an empty string means success.
    QCOMPARE(log.SaveTo(path), QString());
    const QString saved = ReadText(path);
    QCOMPARE(saved, log.Edit()->toPlainText());
    QVERIFY(saved.startsWith(QString::fromUtf8(">传感器终端配置工具,启动完成....\n")));
    QVERIFY(saved.endsWith(QString::fromUtf8(">串口无响应,请选择设备串口后重试!\n")));

    // A file that cannot be written: a reason, and the old file as it was.
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    // Two ways to fail: here the target is itself a folder, and next the folder meant to hold the
    // file does not exist.
    QVERIFY(!log.SaveTo(folder.path() + "/sub").isEmpty());
    QVERIFY(!log.SaveTo(folder.path() + "/missing/log.txt").isEmpty());

    QMenu* menu = log.MakeContextMenu();
    // Found by object name, so the label can be checked on its own afterwards. The action is not
    // triggered, and the menu is the caller's to delete.
    QAction* save = menu->findChild<QAction*>("saveLog");
    QVERIFY(save);
    QCOMPARE(save->text(), QString::fromUtf8("保存日志"));
    delete menu;
  }
};

TARNWICK_QTEST(TrafficJournalTest)
#include "traffic_journal_qtest.moc"
