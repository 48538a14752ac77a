// A line whose other end never reads (a pseudo-terminal filled until the kernel takes no more):
// sending returns at once and the event loop runs on; once the port's stuck limit has passed
// (set by the test, so nothing waits on the clock) the session reports the line as it reports
// a lost port, and the window stops waiting for an answer.
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>

#include "app/app_test_support.h"
#include "fonts.h"
#include "main_view.h"
#include "main_window.h"
#include "pages/humidity_page.h"
#include "port_scan.h"
#include "qt_test_registry.h"
#include "session.h"
#include "status_panes.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(tarnwick::LogSeverity)

namespace {

// Long enough that the line only counts as stuck when the test says so.
constexpr auto kNever = std::chrono::milliseconds(24h);
// More than the room a filled pseudo-terminal may still find.
const Bytes kSoak(16 * 1024, 0x55);

QPushButton* ReadButton(const MainView& view) {
  for (QPushButton* b : view.TypedPage<HumidityPage>()->findChildren<QPushButton*>()) {
    if (b->text() == QLatin1String("Read")) return b;
  }
  return nullptr;
}

QStringList Texts(const QSignalSpy& log) {
  QStringList out;
  for (const auto& call : log) out << call[1].toString();
  return out;
}

}  // namespace

class StuckLineTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    qRegisterMetaType<tarnwick::LogSeverity>();
    InstallFonts();
  }

  void sendReturnsAtOnceAndTheLossIsReportedLater() {
    Session session;
    PtyCom pty(session, 221);
    QVERIFY(pty.Ok() && pty.OpenPort());
    session.Port().SetStuckLimit(kNever);
    QVERIFY(pty.FillLine());
    QSignalSpy vanished(&session, &Session::portVanished);
    QSignalSpy log(&session, &Session::logLine);
    QSignalSpy traffic(&session, &Session::traffic);

    // Had a write waited for the line, it would still be waiting: the limit is a day. The
    // kernel may find room for a few kilobytes more; the first write takes it up.
    QCOMPARE(session.Write(kSoak), SerialStatus::Ok);
    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Ok);
    QCOMPARE(session.Write(Bytes{0x5E, 0x16}), SerialStatus::Ok);
    bool loopRan = false;
    QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
    QTRY_VERIFY_WITH_TIMEOUT(loopRan, 10000);
    QVERIFY(session.IsOpen());
    QVERIFY(session.Port().Queued() > 11 + 2);
    QCOMPARE(traffic.size(), 3);
    QCOMPARE(vanished.size(), 0);
    QCOMPARE(log.size(), 0);

    session.Port().SetStuckLimit(0ms);
    QTRY_COMPARE_WITH_TIMEOUT(vanished.size(), 1, 10000);
    QCOMPARE(vanished[0][0].toInt(), 221);
    QVERIFY(!session.IsOpen());
    // Still plugged in, so not waited for: the user looks at the device and opens it again.
    QVERIFY(!session.AwaitingReconnect());
    QCOMPARE(Texts(log), QStringList{VanishedText(221)});
    QCOMPARE(log[0][0].value<LogSeverity>(), LogSeverity::Error);
    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Closed);
    QCOMPARE(session.Write(Bytes{0x5E, 0x16}), SerialStatus::Closed);

    // Opened again by hand, the line works once its other end reads again.
    QVERIFY(pty.OpenPort());
    QVERIFY(session.IsOpen());
  }

  // The window: "Read" on a stuck line waits for its answer like any other command; when the
  // line is given up the wait ends as for a pulled cable, and no "no answer" follows.
  void theWindowEndsTheWaitWhenTheLineIsGivenUp() {
    Session session;
    PtyCom pty(session, 222);
    MainWindow frame(session);
    frame.SetExitQuestion([](QWidget*) { return true; });
    MainView& view = *frame.View();
    view.Pacer().Stop();
    std::atomic<std::chrono::milliseconds> now{100s};
    session.SetClock([&now] { return now.load(); });
    QVERIFY(pty.Ok() && pty.OpenPort());
    session.Port().SetStuckLimit(kNever);
    QVERIFY(pty.FillLine());
    QCOMPARE(session.Write(kSoak), SerialStatus::Ok);

    ReadButton(view)->click();
    QVERIFY(view.Request().Pending());
    QCOMPARE(frame.Panes()->Status(), QString("...."));
    session.Port().SetStuckLimit(0ms);
    QTRY_COMPARE_WITH_TIMEOUT(frame.Panes()->Status(), QString::fromUtf8("串口已断开"), 10000);
    QVERIFY(!session.IsOpen());
    QVERIFY(!view.Request().Pending());
    QStringList red;
    for (const LogEntry& e : LogEntries(*view.LogView())) {
      if (e.colour == kRedColour) red << e.text;
    }
    QVERIFY(red.contains(VanishedText(222)));
    QVERIFY(std::any_of(red.begin(), red.end(), [](const QString& line) {
      return line.contains(QString::fromUtf8("“Read”")) &&
             line.contains(QString::fromUtf8("串口已断开"));
    }));
    now = 200s;  // far past the reply time-out
    view.Tick();
    QCOMPARE(frame.Panes()->Status(), QString::fromUtf8("串口已断开"));
  }
};

TARNWICK_QTEST(StuckLineTest)
#include "stuck_line_qtest.moc"
