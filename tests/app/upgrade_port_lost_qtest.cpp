// The port goes away in the middle of an upgrade against the terminal simulator: once block N
// has been acknowledged the simulator is killed, which hangs up its pseudo-terminal as a pulled
// cable would. Each dialog must say that the port was lost and at which block, let the image
// go and stay usable; nothing may wait for a reply that cannot come. A reply the terminal
// drops ends the wait the same way, and the transfer can be run again once the terminal is in
// upgrade mode again.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "app/app_test_support.h"
#include "dialogs/nb_upgrade_dialog.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "gui/dialogs/upgrade_qtest_support.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/level_page.h"
#include "pages/sensor_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "upgrade/upgrade_texts.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr int kBlocks = 12;
constexpr int kAcknowledged = 3;  // the port goes once this many blocks are acknowledged

// The simulator as a process this test can kill.
class KillableSim {
 public:
  KillableSim(int com, const QStringList& arguments) : com_(com) {
    qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit());
    process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    arguments_ = QStringList{"--com", QString::number(com)} + arguments;
    process_.start(SimTerminal::Program(), arguments_);
  }
  ~KillableSim() {
    Kill();
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  bool Ready() {
    if (!process_.waitForStarted(5000)) return false;
    const QString link = QString("%1/com%2").arg(ports_.path()).arg(com_);
    return QTest::qWaitFor([&link] { return QFileInfo(link).isSymLink(); }, 20000);
  }
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }
  int Com() const { return com_; }
  // The terminal plugged back in: a new pseudo-terminal under the same COM name.
  void Restart() {
    process_.start(SimTerminal::Program(), arguments_);
    process_.waitForStarted(5000);
  }

 private:
  int com_;
  QStringList arguments_;
  QTemporaryDir ports_;
  QProcess process_;
};

// Whether this process still holds `path` open.
bool HoldsOpen(const QString& path) {
  const QString target = QFileInfo(path).canonicalFilePath();
  for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System)) {
    if (fd.symLinkTarget() == target) return true;
  }
  return false;
}

struct Rig {
  Session session;
  SettingsSandbox settings;
  KillableSim sim;
  MainView view{session};
  FirmwareDialog* dialog = nullptr;
  FakeDesktop desktop;
  ImageFiles files;
  std::size_t replyLength;

  Rig(const QStringList& arguments, std::size_t replyLength)
      : sim(234, arguments), replyLength(replyLength) {
    view.Pacer().Stop();
  }
  ~Rig() { session.Close(); }

  bool Connect() {
    return sim.Ready() && session.Open(sim.Com(), 115200, Parity::None) == SerialStatus::Ok;
  }
  // The smoke terminal's consent to "NB FOTA" opens the serial dialog.
  bool OpenSerial() {
    if (dialog) dialog->hide();  // shown again by the answer
    auto* button =
        qobject_cast<QPushButton*>(view.SensorPageAt(Page::Smoke)->Control(smoke_ids::kNbFota));
    button->click();
    if (!TickUntil(
            view, [this] { return view.UpgradeDialog() && view.UpgradeDialog()->isVisible(); },
            20000)) {
      return false;
    }
    dialog = view.UpgradeDialog();
    return true;
  }
  // The liquid-level page's "FOTA" opens the NB dialog and sends nothing.
  bool OpenNb() {
    qobject_cast<QPushButton*>(view.Level()->Control(level_ids::kNbFota))->click();
    dialog = view.Level()->UpgradeDialog();
    return dialog && dialog->isVisible();
  }
  void Press(int id) { dialog->findChild<QPushButton*>(QString::number(id))->click(); }
};

}  // namespace

class UpgradePortLostTest : public QObject {
  Q_OBJECT
 private slots:
  void portLostMidTransfer_data() {
    QTest::addColumn<bool>("serial");
    QTest::newRow("serial") << true;
    QTest::newRow("nb") << false;
  }
  void portLostMidTransfer() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    QFETCH(bool, serial);
    Rig s(serial ? QStringList{"--kind", "smoke"} : QStringList{"--kind", "level"},
          serial ? 15 : 9);
    QVERIFY(s.Connect());
    QVERIFY(serial ? s.OpenSerial() : s.OpenNb());
    s.desktop.Install(s.dialog->Hooks());

    const QString image = s.files.Write("firmware.bin", RandomImage(kBlocks * 512, 5));
    s.desktop.nextChoice = image;
    s.Press(upgrade_ids::kOpen);
    s.Press(upgrade_ids::kStart);
    QVERIFY(s.desktop.messages.empty());

    // Each acknowledgement sends the next block; stop once block N+1 is in flight.
    while (s.dialog->Upgrade().BlocksSent() <= kAcknowledged) {
      QVERIFY(CloseReply(s.view, s.replyLength, 20000));
      QVERIFY2(s.desktop.messages.empty(), qPrintable(s.desktop.LastText()));
    }
    QCOMPARE(s.dialog->Upgrade().BlocksSent(), kAcknowledged + 1);
    QVERIFY(s.dialog->AwaitingReply());

    s.sim.Kill();
    QTRY_VERIFY_WITH_TIMEOUT(!s.desktop.messages.empty(), 20000);
    QCOMPARE(
        s.desktop.LastText(),
        QString::fromStdString(PortLostText(WhereText(4, false), kAcknowledged, kBlocks).Text()));
    QVERIFY(s.desktop.messages.back().error);
    QVERIFY(!s.dialog->AwaitingReply());
    QVERIFY(!s.dialog->Upgrade().FileOpen());
    QVERIFY(!HoldsOpen(image));
    QCOMPARE(ProgressOf(s.dialog->Form()), (ShownProgress{kBlocks, kAcknowledged + 1}));

    // Still usable: "APP升级" without a port says so and sends nothing.
    s.Press(upgrade_ids::kStart);
    QCOMPARE(s.desktop.LastText(), QString::fromUtf8(kPortClosedText.data()));
    QVERIFY(!s.dialog->AwaitingReply());
    // The terminal comes back: the port is reopened, the transfer is not resumed, and the log
    // asks for a fresh start.
    s.sim.Restart();
    QTRY_VERIFY_WITH_TIMEOUT(s.session.IsOpen(), 30000);
    const QString restart = QString::fromUtf8(">升级已中断，不会自动继续，请重新开始升级");
    QTRY_VERIFY_WITH_TIMEOUT(
        std::ranges::count(LogEntries(*s.view.LogView()), LogEntry{restart, kRedColour}) == 1,
        20000);
    QVERIFY(!s.dialog->AwaitingReply());
    QCOMPARE(s.dialog->Upgrade().BlocksSent(), kAcknowledged + 1);
  }

  void droppedReplyEndsTheWaitAndTheTerminalIsAskedForAgain() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    QTemporaryDir dir;
    const QString received = dir.filePath("received.bin");
    // Reply 1 opens the dialog, 2 and 3 acknowledge blocks 1 and 2; block 3 gets none.
    Rig s({"--kind", "smoke", "--drop-reply", "4", "--image-out", received}, 15);
    QVERIFY(s.Connect());
    QVERIFY(s.OpenSerial());
    s.desktop.Install(s.dialog->Hooks());
    s.dialog->SetReplyTimeout(std::chrono::milliseconds(1500));

    const Bytes image = RandomImage(6 * 512, 9);
    s.desktop.nextChoice = s.files.Write("firmware.bin", image);
    s.Press(upgrade_ids::kOpen);
    s.Press(upgrade_ids::kStart);
    QVERIFY(CloseReply(s.view, s.replyLength, 20000));
    QVERIFY(CloseReply(s.view, s.replyLength, 20000));
    QCOMPARE(s.dialog->Upgrade().BlocksSent(), 3);

    // The view's ticks run on the monotonic clock until the watchdog speaks.
    QVERIFY(TickUntil(
        s.view, [&] { return !s.desktop.messages.empty(); }, 20000));
    QCOMPARE(s.desktop.LastText(),
             QString::fromStdString(
                 NoReplyText(WhereText(3, false), std::chrono::milliseconds(1500)).Text()));
    QVERIFY(!s.dialog->AwaitingReply());

    // Pressed at once, "APP升级" asks for upgrade mode first and sends nothing.
    s.Press(upgrade_ids::kStart);
    QCOMPARE(s.desktop.LastText(),
             QString::fromStdString(FreshModeNeededText(WhereText(3, false)).Text()));
    QVERIFY(!s.dialog->AwaitingReply());

    // After the terminal's fresh consent the whole image goes across and is verified.
    QVERIFY(s.OpenSerial());
    s.Press(upgrade_ids::kStart);
    QVERIFY(s.dialog->AwaitingReply());
    const std::size_t before = s.desktop.messages.size();
    for (int i = 0; i < 10 && s.desktop.messages.size() == before; ++i) {
      QVERIFY(CloseReply(s.view, s.replyLength, 20000));
    }
    QCOMPARE(s.desktop.LastText(), QString::fromUtf8(kUpgradeSucceededText.data()));
    QTRY_VERIFY_WITH_TIMEOUT(ReadFile(received) == image, 20000);
  }
};

TARNWICK_QTEST(UpgradePortLostTest)
#include "upgrade_port_lost_qtest.moc"
