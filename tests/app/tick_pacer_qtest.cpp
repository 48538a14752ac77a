// The tick runs every 10 ms while there is something to count and sleeps otherwise; a received
// byte or a command wakes it. These tests use the real timer, waiting on its result.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <poll.h>

#include "app/app_test_support.h"
#include "fonts.h"
#include "link/receive_doorbell.h"
#include "pages/sensor_page.h"
#include "qt_test_registry.h"
#include "tick_pacer.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

}  // namespace

class TickPacerTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { InstallFonts(); }

  void doorbellRingsOnlyForTheFirstByteAfterDozing() {
    ReceiveDoorbell bell;
    QVERIFY(bell.Fd() >= 0);
    bell.OnByte();  // awake: no ring
    QVERIFY(!Readable(bell.Fd()));
    bell.Doze();
    bell.OnByte();
    QVERIFY(Readable(bell.Fd()));
    bell.Drain();
    bell.OnByte();  // the ring woke it; later bytes stay quiet
    QVERIFY(!Readable(bell.Fd()));
    bell.OnByte(true);  // ...unless they may end a message
    QVERIFY(Readable(bell.Fd()));
    bell.Drain();
  }

  // A read that may end a message runs the ring step at once, without waiting for a tick: the
  // tick never comes here (one an hour).
  void aRingRunsTheRingStepAtOnce() {
    ReceiveDoorbell bell;
    int ticks = 0;
    int rings = 0;
    TickPacer pacer(
        3600 * 1000, [&ticks] { ++ticks; }, [] { return true; }, bell, nullptr,
        [&rings] { ++rings; });
    QVERIFY(pacer.Ticking());
    bell.OnByte(true);
    QTRY_COMPARE(rings, 1);
    QCOMPARE(ticks, 0);
    pacer.Stop();
    bell.OnByte(true);  // a stopped pacer leaves the stepping to its caller
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(rings, 1);
  }

  void sleepsWhenIdleAndWakesOnTheBell() {
    ReceiveDoorbell bell;
    int ticks = 0;
    bool busy = false;
    TickPacer pacer(
        10, [&] { ++ticks; }, [&] { return busy; }, bell);
    QVERIFY(pacer.Ticking());
    QTRY_VERIFY(!pacer.Ticking());
    QCOMPARE(ticks, 1);  // one tick found nothing to do

    busy = true;
    bell.OnByte();  // as the receive thread does
    QTRY_VERIFY(ticks >= 5);
    QVERIFY(pacer.Ticking());
    busy = false;
    QTRY_VERIFY(!pacer.Ticking());
  }

  void byteJustBeforeDozingKeepsTheTicks() {
    ReceiveDoorbell bell;
    int asked = 0;
    // The first look finds nothing; a byte lands before the second look.
    TickPacer pacer(
        10, [] {}, [&] { return ++asked >= 2; }, bell);
    QTRY_VERIFY(asked >= 2);
    QVERIFY(pacer.Ticking());
  }

  void nudgeAndStop() {
    ReceiveDoorbell bell;
    int ticks = 0;
    TickPacer pacer(
        10, [&] { ++ticks; }, [] { return false; }, bell);
    QTRY_VERIFY(!pacer.Ticking());
    pacer.Nudge();
    QVERIFY(pacer.Ticking());
    pacer.Stop();
    QVERIFY(!pacer.Ticking());
    bell.Doze();
    bell.OnByte();
    QVERIFY(Readable(bell.Fd()));
    QTRY_VERIFY(!Readable(bell.Fd()));  // the pacer has heard the ring...
    QVERIFY(!pacer.Ticking());          // ...and stays stopped
    pacer.Nudge();
    QVERIFY(!pacer.Ticking());
  }

  void viewDecodesAFrameThatWokeIt() {
    Session session;
    MainView view(session);
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    QTRY_VERIFY(!view.Pacer().Ticking());
    QVERIFY(pty.WriteMaster(TerminalFrame(0xB1, 0x02, {0x00, 0x24})));
    QTRY_COMPARE(view.SensorPageAt(Page::Smoke)->Records()->Model().rowCount(), 1);
    QTRY_VERIFY(!view.Pacer().Ticking());
    QCOMPARE(pty.ReadMaster(6), (Bytes{0x5E, 0x00, 0x00, 0x30, 0x39, 0x16}));  // smoke alarm ack
  }

  void commandWakesItForThePageChange() {
    Session session;
    MainView view(session);
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    QTRY_VERIFY(!view.Pacer().Ticking());
    view.OnSensorPage(Page::Vibration);
    QVERIFY(view.Pacer().Ticking());
    QTRY_COMPARE(view.ShownPage(), 5);
    QTRY_VERIFY(!view.Pacer().Ticking());
  }
};

TARNWICK_QTEST(TickPacerTest)
#include "tick_pacer_qtest.moc"
