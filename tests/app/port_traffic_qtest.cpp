// The several-ports station's traffic in the window's monitor and journal: every line names
// its port, and each port's messages are described on their own.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_test_support.h"
#include "journal_links.h"
#include "journal_writer.h"
#include "main_window.h"
#include "qt_test_registry.h"
#include "traffic_dock.h"
#include "widgets/traffic_model.h"
#include "widgets/traffic_monitor.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using namespace std::chrono;

class PortTrafficTest : public QObject {
  Q_OBJECT
 private slots:
  void eachLineOfAPortNamesItInTheMonitorAndTheJournal() {
    QTemporaryDir folder;
    Session session;
    session.Pacer().Stop();
    MainWindow frame(session);
    TrafficDock* dock = frame.Traffic();
    // A fixed time of day lets the checks below compare whole monitor lines, including their
    // 10:18:15.123 prefix.
    dock->SetClock([] { return QTime(10, 18, 15, 123); });
    // With automatic ticks off, the explicit Tick() below must run before the model's rows are
    // read.
    dock->Monitor()->SetAutoTick(false);
    // The journal's date comes from this clock, so the file opened at the end is the one named
    // 2026-12-16.
    const auto noon = [] { return LocalMillis{local_days{year{2026} / 12 / 16}} + hours{12}; };
    JournalWriter journal(JournalSettings{folder.path().toStdString(), 30, 10'000'000}, noon);
    LinkJournal(journal, frame);

    // The four payload bytes give length 04 and text 54 48 2D 31. The bytes from 5E through 31 add
    // up to 0x358, whose low byte is the checksum 58 before the closing 16.
    const Bytes reply = TerminalFrame(0xB0, 0xE3, TextPayload("TH-1"));
    emit frame.View()->portTraffic("COM102", TrafficDirection::FromTerminal, reply);
    // The window's own port stays unnamed.
    Deliver(*frame.View(), reply);
    dock->Monitor()->Tick();
    journal.Flush();

    const TrafficModel& model = *dock->Monitor()->Model();
    QCOMPARE(model.rowCount(), 2);
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r) texts << TrafficLineText(model.Line(r));
    const QString described = QString::fromUtf8("温度 读版本应答，版本\"TH-1\"，校验正确");
    QVERIFY2(texts.contains(QString::fromUtf8("10:18:15.123 收 5E 00 00 30 39 B0 E3 04 54 48 2D "
                                              "31 58 16  [COM102] ") +
                            described),
             qPrintable(texts.join('\n')));
    // QStringList::contains matches whole strings, so the COM102 row cannot satisfy this check; a
    // separate row without the tag must exist.
    QVERIFY2(texts.contains(QString::fromUtf8("10:18:15.123 收 5E 00 00 30 39 B0 E3 04 54 48 2D "
                                              "31 58 16  ") +
                            described),
             qPrintable(texts.join('\n')));

    QFile file(folder.path() + "/tarnwick-2026-12-16.log");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // This is a substring search, so the trailing newline pins the description to the end of its
    // journal line.
    QVERIFY2(text.contains(QString::fromUtf8(" | [COM102] ") + described + "\n"), qPrintable(text));
  }
};

TARNWICK_QTEST(PortTrafficTest)
#include "port_traffic_qtest.moc"
