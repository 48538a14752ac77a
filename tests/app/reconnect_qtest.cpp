// A port whose device goes away and comes back: the session reopens it with the same settings
// when the same device returns (a pseudo-terminal closed and made anew under the same COM name),
// leaves another device alone, gives up after its time, and says so in the log each time.
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include <pty.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QThread>
#include <atomic>
#include <mutex>

#include <QComboBox>
#include <QPushButton>
#include "app/app_test_support.h"

#include "port_scan.h"
#include "port_settings_dialog.h"
#include "qt_test_registry.h"
#include "session.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(tarnwick::LogSeverity)

namespace {

// A second pseudo-terminal that takes over the COM name of a PtyCom, as a replugged adapter
// takes over its name.
class Replacement {
 public:
  Replacement() {
    char name[256] = {};
    ok_ = ::openpty(&master_, &slave_, name, nullptr, nullptr) == 0;
    path_ = name;
  }
  ~Replacement() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  bool TakeOver(const PtyCom& pty, int n) const {
    const QString link = QString("%1/com%2").arg(pty.Folder()).arg(n);
    QFile::remove(link);
    return ok_ && QFile::link(QString::fromStdString(path_), link);
  }
  Bytes Read(std::size_t count) const { return ReadPty(master_, count, 20000); }

 private:
  bool ok_ = false;
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// Plug news the test gives by hand: each Plug() is one "add" event for every wait's source.
// Without a Plug() nothing is ever looked for, so a test's own identify is never called from
// the session's worker.
class PlugNews {
 public:
  PlugNews() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~PlugNews() {
    if (fd_ >= 0) ::close(fd_);
  }
  Session::MakeHotplug Maker() const {
    return [fd = fd_] { return std::make_unique<Source>(fd); };
  }
  bool Plug() const {
    const std::uint64_t one = 1;
    return ::write(fd_, &one, sizeof one) == sizeof one;
  }

 private:
  class Source : public HotplugSource {
   public:
    explicit Source(int fd) : fd_(fd) {}
    int Fd() const override { return fd_; }
    std::optional<HotplugEvent> Next() override {
      std::uint64_t count = 0;
      if (::read(fd_, &count, sizeof count) != sizeof count) return std::nullopt;
      return HotplugEvent{HotplugEvent::Action::Add, "ttyUSB0", "/dev/ttyUSB0"};
    }

   private:
    int fd_;
  };
  int fd_;
};

QStringList Texts(const QSignalSpy& log) {
  QStringList out;
  for (const auto& call : log) out << call[1].toString();
  return out;
}

const Bytes kProbe{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16};

}  // namespace

class ReconnectTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { qRegisterMetaType<tarnwick::LogSeverity>(); }

  void sameNameComesBackAndACommandGoesThrough() {
    PlugNews plugs;
    Session session;
    session.SetHotplug(plugs.Maker());
    PtyCom pty(session, 214);
    QVERIFY(pty.Ok() && pty.OpenPort(115200, Parity::Even));
    QSignalSpy log(&session, &Session::logLine);
    QSignalSpy back(&session, &Session::portReconnected);

    pty.CloseMaster();  // the adapter is pulled
    QTRY_VERIFY_WITH_TIMEOUT(session.AwaitingReconnect(), 20000);
    QVERIFY(!session.IsOpen());
    Replacement again;
    QVERIFY(again.TakeOver(pty, 214));  // and plugged back in
    QVERIFY(plugs.Plug());

    QTRY_COMPARE_WITH_TIMEOUT(back.size(), 1, 20000);
    QCOMPARE(back[0][0].toInt(), 214);
    QVERIFY(session.IsOpen());
    QVERIFY(!session.AwaitingReconnect());
    QCOMPARE(session.Port().PortNumber(), 214);
    QCOMPARE(session.Port().Speed(), 115200);
    QCOMPARE(session.Port().LineParity(), Parity::Even);
    QCOMPARE(Texts(log), QStringList({QString::fromUtf8(">串口COM214已断开，等待重新连接..."),
                                      QString::fromUtf8(">串口COM214已重新连接")}));
    QCOMPARE(log[0][0].value<LogSeverity>(), LogSeverity::Error);
    QCOMPARE(log[1][0].value<LogSeverity>(), LogSeverity::Normal);

    QCOMPARE(session.Send(0xB0, 0xE3), SendResult::Ok);
    QCOMPARE(again.Read(kProbe.size()), kProbe);
  }

  // Steps driven by hand: the session's clock and what stands behind the name are the test's.
  void anotherDeviceIsLeftAloneAndTheWaitEnds() {
    PlugNews plugs;  // never plugged: every look is the test's own
    Session session;
    session.SetHotplug(plugs.Maker());
    PtyCom pty(session, 215);
    std::chrono::milliseconds now{0};
    session.SetClock([&now] { return now; });
    std::optional<PortIdentity> present = PortIdentity{"serial:A1", "/dev/ttyUSB0"};
    session.SetIdentify([&present](int) { return present; });
    QVERIFY(pty.Ok() && pty.OpenPort());
    QSignalSpy log(&session, &Session::logLine);
    QSignalSpy back(&session, &Session::portReconnected);
    present = std::nullopt;  // the adapter is gone
    pty.CloseMaster();
    QTRY_VERIFY_WITH_TIMEOUT(session.AwaitingReconnect(), 20000);

    now = 1000ms;
    session.ReconnectTick();
    present = PortIdentity{"serial:B2", "/dev/ttyUSB0"};  // another adapter in the same socket
    now = 2000ms;
    session.ReconnectTick();
    session.ReconnectTick();
    QVERIFY(!session.IsOpen());
    now = std::chrono::milliseconds(Session::kReconnectGiveUpMs);
    session.ReconnectTick();
    QVERIFY(!session.AwaitingReconnect());
    QCOMPARE(back.size(), 0);
    QCOMPARE(Texts(log), QStringList({QString::fromUtf8(">串口COM215已断开，等待重新连接..."),
                                      QString::fromUtf8(">COM215现在是另一个设备，不自动打开"),
                                      VanishedText(215)}));
  }

  // The settings page's list loses the port while it is away; once it is back and open again
  // the page shows that port as the open one, not whatever the list fell back to.
  void settingsPageShowsTheReopenedPort() {
    Session session;
    session.SetHotplug([] { return nullptr; });  // no udev: the worker looks by itself
    PtyCom pty(session, 217);
    QVERIFY(pty.Ok() && pty.Link(218));
    PortSettingsDialog page(session);
    page.PortBox()->setCurrentText("COM217");
    page.ToggleButton()->click();
    QVERIFY(session.IsOpen());
    QSignalSpy back(&session, &Session::portReconnected);

    pty.CloseMaster();
    QTRY_VERIFY_WITH_TIMEOUT(session.AwaitingReconnect(), 20000);
    page.SyncWithPort();             // as the view does on the news
    page.RefreshKeepingSelection();  // a plug event meanwhile: both links now lead nowhere
    QCOMPARE(page.PortBox()->findText("COM217"), -1);
    QCOMPARE(page.PortBox()->findText("COM218"), -1);
    QCOMPARE(page.ToggleButton()->text(), QString::fromUtf8("打开"));

    Replacement again;
    QVERIFY(again.TakeOver(pty, 217));
    QVERIFY(again.TakeOver(pty, 218));
    QTRY_COMPARE_WITH_TIMEOUT(back.size(), 1, 20000);
    page.SyncWithPort();
    QCOMPARE(page.PortBox()->currentText(), QString("COM217"));
    QCOMPARE(page.ToggleButton()->text(), QString::fromUtf8("关闭"));
    QVERIFY(!page.PortBox()->isEnabled());
  }

  // Where no plug news come the looks run on a worker every kSlowLookMs, never on the UI
  // thread; what they find is acted on here, as the log shows.
  void withoutPlugNewsAWorkerLooksAndTheWindowHearsOfIt() {
    Session session;
    session.SetHotplug([] { return nullptr; });
    PtyCom pty(session, 219);
    QVERIFY(pty.Ok() && pty.OpenPort());
    std::mutex lock;
    std::optional<PortIdentity> present = PortIdentity{"serial:A1", "/dev/ttyUSB0"};
    std::atomic<bool> onUiThread{false};
    QThread* const ui = QThread::currentThread();
    session.SetIdentify([&](int) {
      onUiThread = onUiThread || QThread::currentThread() == ui;
      std::lock_guard hold(lock);
      return present;
    });
    QVERIFY(pty.OpenPort());  // what stands behind the name now comes from the test
    onUiThread = false;       // opening asks once, on the UI thread; the wait must not
    QSignalSpy log(&session, &Session::logLine);
    {
      std::lock_guard hold(lock);
      present = PortIdentity{"serial:B2", "/dev/ttyUSB0"};  // another adapter, already there
    }
    pty.CloseMaster();
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), 2, 20000);
    QCOMPARE(Texts(log), QStringList({QString::fromUtf8(">串口COM219已断开，等待重新连接..."),
                                      QString::fromUtf8(">COM219现在是另一个设备，不自动打开")}));
    QVERIFY(!onUiThread);
    QVERIFY(session.AwaitingReconnect());
    session.Close();
  }

  void closingByHandEndsTheWait() {
    Session session;
    PtyCom pty(session, 216);
    QVERIFY(pty.Ok() && pty.OpenPort());
    pty.CloseMaster();
    QTRY_VERIFY_WITH_TIMEOUT(session.AwaitingReconnect(), 20000);
    session.Close();
    QVERIFY(!session.AwaitingReconnect());
    Replacement again;
    QVERIFY(again.TakeOver(pty, 216));
    session.ReconnectTick();
    QVERIFY(!session.IsOpen());
  }
};

TARNWICK_QTEST(ReconnectTest)
#include "reconnect_qtest.moc"
