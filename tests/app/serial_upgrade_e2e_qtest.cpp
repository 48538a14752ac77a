// The serial upgrade dialog against the terminal simulator playing a smoke terminal: "NB FOTA"
// and the terminal's answer open the dialog, and a random image goes across block by block
// until the terminal has verified it. A block spoilt on the line is refused and the transfer
// stands still until the user starts it again.
//
// The simulator answers in real time (300 ms of silence to close each packet, a pause between
// its replies), so the image is kept to some 40 blocks; the tool's own 300 ms are skipped by
// ticking as soon as a whole reply is in.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/serial_upgrade_dialog.h"
#include "gui/dialogs/upgrade_qtest_support.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/sensor_page.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "upgrade/upgrade_texts.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// The simulated terminal's replies: 5E FF x6 marker, code, 00 01, result, CRC, 0A.
constexpr std::size_t kReplyLength = 15;
constexpr std::size_t kImageSize = 20 * 1024 + 300;  // 41 blocks, the last one short

struct Rig {
  Session session;
  SettingsSandbox settings;
  QTemporaryDir dir;
  QString imageOut = dir.filePath("received.bin");
  SimTerminal sim{231, {"--kind", "smoke", "--image-out", imageOut}};
  MainView view{session};
  FakeDesktop desktop;
  SerialUpgradeDialog* dialog = nullptr;

  Rig() { view.Pacer().Stop(); }
  ~Rig() { session.Close(); }

  bool Connect() {
    return sim.Ready() && session.Open(sim.Com(), 115200, Parity::None) == SerialStatus::Ok;
  }

  // "NB FOTA" on the smoke page; the terminal's answer shows the dialog.
  bool EnterUpgrade() {
    auto* button =
        qobject_cast<QPushButton*>(view.SensorPageAt(Page::Smoke)->Control(smoke_ids::kNbFota));
    if (!button) return false;
    if (dialog) dialog->hide();
    button->click();
    if (!TickUntil(
            view, [this] { return view.UpgradeDialog() && view.UpgradeDialog()->isVisible(); },
            5000)) {
      return false;
    }
    if (!dialog) {
      dialog = view.UpgradeDialog();
      desktop.Install(dialog->Hooks());
    }
    return true;
  }
  void Press(int id) { dialog->findChild<QPushButton*>(QString::number(id))->click(); }

  // Closes each reply as it comes until the dialog has something to say.
  bool RunUntilMessage(int maxReplies) {
    const std::size_t before = desktop.messages.size();
    for (int i = 0; i < maxReplies && desktop.messages.size() == before; ++i) {
      if (!CloseReply(view, kReplyLength)) return false;
    }
    return desktop.messages.size() > before;
  }
};

}  // namespace

class SerialUpgradeEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void imageArrivesWhole() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Rig s;
    QVERIFY(s.Connect());
    QVERIFY(s.EnterUpgrade());
    const Bytes image = RandomImage(kImageSize, 7);
    ImageFiles files;
    s.desktop.nextChoice = files.Write("firmware.bin", image);
    s.Press(upgrade_ids::kOpen);
    s.Press(upgrade_ids::kStart);

    QVERIFY(s.RunUntilMessage(60));
    QCOMPARE(s.desktop.LastText(), QString::fromUtf8(kUpgradeSucceededText.data()));
    QCOMPARE(s.desktop.messages.size(), 1u);
    QCOMPARE(ProgressOf(s.dialog->Form()), (ShownProgress{41, 41}));
    QVERIFY(QTest::qWaitFor([&] { return ReadFile(s.imageOut) == image; }, 5000));
    QVERIFY2(s.sim.Notes().contains("verified"), qPrintable(s.sim.Notes()));
  }

  void spoiltBlockStopsTheTransferUntilStartedAgain() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Rig s;
    QVERIFY(s.Connect());
    QVERIFY(s.EnterUpgrade());
    const Bytes image = RandomImage(5 * 512, 11);
    ImageFiles files;
    s.desktop.nextChoice = files.Write("firmware.bin", image);
    s.Press(upgrade_ids::kOpen);
    s.Press(upgrade_ids::kStart);

    // The second block picks up a stray byte on its way: the terminal refuses it (result 00).
    QVERIFY(CloseReply(s.view, kReplyLength));
    QVERIFY(s.session.Write(std::array<std::uint8_t, 1>{0x00}) == SerialStatus::Ok);
    QVERIFY(CloseReply(s.view, kReplyLength));
    QCOMPARE(ProgressOf(s.dialog->Form()), (ShownProgress{5, 2}));
    QVERIFY(s.desktop.messages.empty());
    QVERIFY(s.dialog->Upgrade().Phase() == UpgradePhase::Sending);
    QVERIFY(QTest::qWaitFor([&] { return s.sim.Notes().contains("rejected"); }, 2000));

    // The user asks the terminal for a fresh upgrade and starts again from the first block.
    QVERIFY(s.EnterUpgrade());
    s.Press(upgrade_ids::kStart);
    QVERIFY(s.RunUntilMessage(10));
    QCOMPARE(s.desktop.LastText(), QString::fromUtf8(kUpgradeSucceededText.data()));
    QVERIFY(QTest::qWaitFor([&] { return ReadFile(s.imageOut) == image; }, 5000));
  }
};

TARNWICK_QTEST(SerialUpgradeEndToEndTest)
#include "serial_upgrade_e2e_qtest.moc"
