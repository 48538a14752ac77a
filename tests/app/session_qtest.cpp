// The session on its own: what it sends, the order of its tick's work, and what it says when
// the port goes away.
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "app/app_test_support.h"
#include "port_scan.h"
#include "qt_test_registry.h"
#include "session.h"
#include "tick_pacer.h"

using namespace tarnwick;
using namespace tarnwick::testing;

Q_DECLARE_METATYPE(tarnwick::LogSeverity)

class SessionTest : public QObject {
  Q_OBJECT
 private slots:
  void closedSessionSendsNothingAndSaysSo() {
    Session session;
    QVERIFY(!session.IsOpen());
    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Closed);
    QCOMPARE(session.Write(Bytes{0x5E, 0x16}), SerialStatus::Closed);
  }

  void sendGoesOutAsOneFrame() {
    Session session;
    PtyCom pty(session);
    QVERIFY(pty.Ok() && pty.OpenPort());
    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Ok);
    QCOMPARE(pty.ReadMaster(11),
             (Bytes{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16}));
  }

  // The owner's step runs before the framing step of the same tick, so a page change armed
  // for this tick happens before the frame that closes on it is decoded.
  void stepRunsBeforeTheFramingOnEveryTick() {
    Session session;
    session.Pacer().Stop();
    std::vector<char> order;
    session.SetTickStep([&] { order.push_back('s'); }, [] { return false; });
    connect(&session, &Session::frameReceived, this,
            [&](std::span<const std::uint8_t>, FrameHeader) { order.push_back('f'); });
    session.Tick();
    Receive(session, TerminalFrame(0xB0, 0xE3, TextPayload("TH-V2.31")));
    session.Tick();  // a whole frame closes on the next tick, after the step
    QCOMPARE(order, (std::vector<char>{'s', 's', 'f'}));
  }

  void upgradeRepliesReachTheirSignals() {
    Session session;
    session.Pacer().Stop();
    QSignalSpy serial(&session, &Session::serialUpgradeReply);
    QSignalSpy nb(&session, &Session::nbUpgradeReply);
    QSignalSpy frames(&session, &Session::frameReceived);
    Receive(session, Bytes{0x5E, 1, 2, 3, 4, 5, 6, 7, 0x05, 0x0A});
    for (int i = 0; i < 30; ++i) session.Tick();
    Receive(session, Bytes{0xFA, 0x01, 0xEF, 0x0D});
    for (int i = 0; i < 30; ++i) session.Tick();
    QCOMPARE(serial.size(), 1);
    QCOMPARE(nb.size(), 1);
    QCOMPARE(frames.size(), 0);
  }

  // Reply deadlines run on the session's clock: steady by default, the test's when injected.
  void clockIsMonotonicUnlessInjected() {
    Session session;
    const auto first = session.Now();
    const auto second = session.Now();
    QVERIFY(second >= first);
    std::chrono::milliseconds fake{42};
    session.SetClock([&fake] { return fake; });
    QCOMPARE(session.Now().count(), 42);
    fake = std::chrono::milliseconds{3042};
    QCOMPARE(session.Now().count(), 3042);
  }

  void vanishedPortIsClosedAndReported() {
    qRegisterMetaType<tarnwick::LogSeverity>();
    Session session;
    PtyCom pty(session, 205);
    QVERIFY(pty.Ok() && pty.OpenPort());
    QSignalSpy vanished(&session, &Session::portVanished);
    QSignalSpy log(&session, &Session::logLine);
    pty.CloseMaster();  // the other end hangs up
    QTRY_COMPARE_WITH_TIMEOUT(vanished.size(), 1, 10000);
    QCOMPARE(vanished[0][0].toInt(), 205);
    QVERIFY(!session.IsOpen());
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0][0].value<LogSeverity>(), LogSeverity::Error);
    // The session waits for the device to come back (reconnect_qtest.cpp goes on from here).
    QCOMPARE(log[0][1].toString(), QString::fromUtf8(">串口COM205已断开，等待重新连接..."));
    QVERIFY(session.AwaitingReconnect());
    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Closed);
  }
};

TARNWICK_QTEST(SessionTest)
#include "session_qtest.moc"
