// The NB upgrade dialog against the terminal simulator playing a liquid-level collector: "FOTA"
// opens the dialog, a random image goes across block by block, and the collector's verdict
// ends it; a block spoilt on the line draws "DCK" and the failure message. The 0xF3 kind of
// collector ends the transfer itself after the last block.
//
// The simulator answers in real time (300 ms of silence to close each packet, a pause between
// its replies), so the images are kept to a few dozen blocks; the tool's own 300 ms are skipped
// by ticking as soon as a whole reply is in.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/nb_upgrade_dialog.h"
#include "gui/dialogs/upgrade_qtest_support.h"
#include "gui/pages/page_e2e_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/level_page.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "upgrade/upgrade_texts.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// The simulated collector's replies: FA 80, kind, 00, three letters, sum, 0D.
constexpr std::size_t kReplyLength = 9;

struct Rig {
  Session session;
  SettingsSandbox settings;
  QTemporaryDir dir;
  QString imageOut = dir.filePath("received.bin");
  SimTerminal sim;
  MainView view{session};
  NbUpgradeDialog* dialog = nullptr;
  FakeDesktop desktop;
  ImageFiles files;

  explicit Rig(const char* replyKind)
      : sim(232, {"--kind", "level", "--image-out", imageOut, "--reply-kind", replyKind}) {
    view.Pacer().Stop();
  }
  ~Rig() { session.Close(); }

  // Port open and the dialog shown from the liquid-level page, which sends nothing for it.
  bool Open() {
    if (!sim.Ready() || session.Open(sim.Com(), 115200, Parity::None) != SerialStatus::Ok)
      return false;
    auto& page = *view.TypedPage<LevelPage>();
    qobject_cast<QPushButton*>(page.Control(level_ids::kNbFota))->click();
    dialog = page.UpgradeDialog();
    if (!dialog || !dialog->isVisible()) return false;
    desktop.Install(dialog->Hooks());
    return true;
  }
  void Upgrade(const Bytes& image) {
    desktop.nextChoice = files.Write("collector.bin", image);
    Press(upgrade_ids::kOpen);
    Press(upgrade_ids::kStart);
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

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class NbUpgradeEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void imageArrivesWholeAndIsVerified() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Rig s("ef");
    QVERIFY(s.Open());
    const Bytes image = RandomImage(20 * 1024 + 300, 3);
    s.Upgrade(image);
    QVERIFY(s.RunUntilMessage(60));
    QCOMPARE(s.desktop.LastText(), Text(kUpgradeSucceededText));
    QCOMPARE(s.desktop.messages.size(), 1u);
    QVERIFY(!s.dialog->Upgrade().FileOpen());
    QCOMPARE(ProgressOf(s.dialog->Form()), (ShownProgress{41, 41}));
    QVERIFY(QTest::qWaitFor([&] { return ReadFile(s.imageOut) == image; }, 5000));
  }

  void spoiltBlockFailsTheCheck() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Rig s("ef");
    QVERIFY(s.Open());
    const Bytes image = RandomImage(4 * 512, 5);
    s.Upgrade(image);
    // The second block picks up a stray byte on its way.
    QVERIFY(CloseReply(s.view, kReplyLength));
    QVERIFY(s.session.Write(std::array<std::uint8_t, 1>{0x00}) == SerialStatus::Ok);
    QVERIFY(s.RunUntilMessage(1));
    QCOMPARE(s.desktop.LastText(), Text(kCheckFailedText));
    QVERIFY(!s.dialog->Upgrade().FileOpen());
    QVERIFY(!QFile::exists(s.imageOut));

    // "APP升级" starts over from the first block, and this time the image gets through.
    s.Press(upgrade_ids::kStart);
    QVERIFY(s.RunUntilMessage(10));
    QCOMPARE(s.desktop.LastText(), Text(kUpgradeSucceededText));
    QVERIFY(QTest::qWaitFor([&] { return ReadFile(s.imageOut) == image; }, 5000));
  }

  void collectorOfKindF3EndsWithoutAnEndPacket() {
    if (!SimTerminal::Built()) QSKIP("tarnwick-sim is not built");
    Rig s("f3");
    QVERIFY(s.Open());
    const Bytes image = RandomImage(6 * 512 + 1, 9);
    s.Upgrade(image);
    QVERIFY(s.RunUntilMessage(10));
    QCOMPARE(s.desktop.LastText(), Text(kUpgradeSucceededText));
    QVERIFY(!s.dialog->Upgrade().FileOpen());
    QVERIFY(QTest::qWaitFor([&] { return ReadFile(s.imageOut) == image; }, 5000));
    QVERIFY(!s.sim.Notes().contains("end packet"));
  }
};

TARNWICK_QTEST(NbUpgradeEndToEndTest)
#include "nb_upgrade_e2e_qtest.moc"
