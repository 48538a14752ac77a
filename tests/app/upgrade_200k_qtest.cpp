// A 200 KB firmware image through each upgrade dialog, to a terminal simulated in this process.
// Its 400 blocks would take minutes against the simulator's process and its real
// 300 ms silences, so here both sides run on virtual time: the simulator and the view take one
// 10 ms tick each per step, and a step only moves on once the bytes written so far have crossed
// the pty, so neither side ever sees a silence that the line did not have.
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "dialogs/nb_upgrade_dialog.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "gui/dialogs/upgrade_qtest_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/level_page.h"
#include "pages/sensor_page.h"
#include "pages/control_ids.h"
#include "qt_test_registry.h"
#include "sim/simulator.h"
#include "upgrade/upgrade_texts.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

constexpr std::size_t kImageSize = 200 * 1024;
constexpr int kSpeed = 115200;
// About 60 ticks a block; well beyond that means the transfer has stalled.
constexpr std::int64_t kMaxTicks = 60000;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

sim::SimConfig ConfigFor(TerminalKind kind) {
  sim::SimConfig config;
  config.kind = kind;
  config.nbReplyKind = sim::NbReplyKind::Ef;
  config.speed = kSpeed;
  return config;
}

struct Rig {
  // The view's side of the virtual time: 10 ms a step. The receive thread reads it too.
  std::atomic<std::int64_t> virtualMs{0};
  Session session;
  SettingsSandbox settings;
  PtyCom pty{session, 9};
  sim::Simulator sim;
  std::string notes;
  MainView view{session};
  FakeDesktop desktop;
  ImageFiles files;

  explicit Rig(TerminalKind kind)
      : sim(ConfigFor(kind), [this](std::int64_t tick, std::string_view line) {
          notes += std::to_string(tick) + " " + std::string(line) + "\n";
        }) {
    view.Pacer().Stop();
    session.SetClock([this] { return std::chrono::milliseconds{virtualMs.load()}; });
  }

  bool Connect() { return pty.Ok() && pty.OpenPort(kSpeed); }

  // What the tool has written so far goes to the simulator. `expectWrite`: the tool has just
  // had reason to send, so its bytes are waited for rather than left for a later step.
  void ToSimulator(bool expectWrite) {
    if (pty.MasterQuiet(expectWrite ? 200 : 0)) return;
    // A burst may cross the pty in pieces; it ends when the line has been quiet a little.
    do {
      const Bytes bytes = pty.ReadMaster(1);
      if (bytes.empty()) return;
      sim.OnBytes(bytes);
    } while (!pty.MasterQuiet(3));
  }

  // One 10 ms step of both sides.
  bool Step() {
    sim.Tick();
    for (const Bytes& burst : sim.TakeWrites()) {
      const std::size_t before = session.Framing().WriteIndex();
      if (!pty.WriteMaster(burst)) return false;
      if (!QTest::qWaitFor([&] { return session.Framing().WriteIndex() >= before + burst.size(); },
                           5000)) {
        return false;
      }
    }
    const bool messageOpen = session.Framing().Gathering();
    virtualMs += 10;
    view.Tick();
    const bool messageClosed = messageOpen && !session.Framing().Gathering();
    // A closed reply is what the dialogs answer with their next block.
    ToSimulator(messageClosed);
    return true;
  }

  // Steps until the dialog has something to say.
  bool RunUntilMessage() {
    const std::size_t before = desktop.messages.size();
    for (std::int64_t i = 0; i < kMaxTicks && desktop.messages.size() == before; ++i) {
      if (!Step()) return false;
    }
    return desktop.messages.size() > before;
  }

  bool RunUntil(const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks && !done(); ++i) {
      if (!Step()) return false;
    }
    return done();
  }

  template <class Dialog>
  void ChooseAndStart(Dialog& dialog, const Bytes& image) {
    desktop.Install(dialog.Hooks());
    desktop.nextChoice = files.Write("firmware.bin", image);
    Press(dialog, upgrade_ids::kOpen);
    Press(dialog, upgrade_ids::kStart);
    ToSimulator(true);
  }

  template <class Dialog>
  static void Press(Dialog& dialog, int id) {
    dialog.template findChild<QPushButton*>(QString::number(id))->click();
  }
};

}  // namespace

class Upgrade200kTest : public QObject {
  Q_OBJECT
 private slots:
  void serialUpgradeDeliversTheWholeImage() {
    Rig s(TerminalKind::Smoke);
    QVERIFY(s.Connect());
    auto* button =
        qobject_cast<QPushButton*>(s.view.SensorPageAt(Page::Smoke)->Control(smoke_ids::kNbFota));
    QVERIFY(button);
    button->click();
    s.ToSimulator(true);
    QVERIFY2(
        s.RunUntil([&] { return s.view.UpgradeDialog() && s.view.UpgradeDialog()->isVisible(); },
                   200),
        qPrintable(QString::fromStdString(s.notes)));
    SerialUpgradeDialog& dialog = *s.view.UpgradeDialog();

    const Bytes image = RandomImage(kImageSize, 2024);
    s.ChooseAndStart(dialog, image);
    QVERIFY2(s.RunUntilMessage(), qPrintable(QString::fromStdString(s.notes)));

    QCOMPARE(s.desktop.LastText(), Text(kUpgradeSucceededText));
    QCOMPARE(s.desktop.messages.size(), 1u);
    QCOMPARE(ProgressOf(dialog.Form()), (ShownProgress{400, 400}));
    QVERIFY2(s.sim.LastImage().has_value(), qPrintable(QString::fromStdString(s.notes)));
    QVERIFY(*s.sim.LastImage() == image);
  }

  void nbUpgradeDeliversTheWholeImage() {
    Rig s(TerminalKind::Level);
    QVERIFY(s.Connect());
    auto& page = *s.view.Level();
    qobject_cast<QPushButton*>(page.Control(level_ids::kNbFota))->click();
    NbUpgradeDialog* dialog = page.UpgradeDialog();
    QVERIFY(dialog && dialog->isVisible());

    const Bytes image = RandomImage(kImageSize, 4048);
    s.ChooseAndStart(*dialog, image);
    QVERIFY2(s.RunUntilMessage(), qPrintable(QString::fromStdString(s.notes)));

    QCOMPARE(s.desktop.LastText(), Text(kUpgradeSucceededText));
    QCOMPARE(s.desktop.messages.size(), 1u);
    QVERIFY(!dialog->Upgrade().FileOpen());
    QCOMPARE(ProgressOf(dialog->Form()), (ShownProgress{400, 400}));
    QVERIFY2(s.sim.LastImage().has_value(), qPrintable(QString::fromStdString(s.notes)));
    QVERIFY(*s.sim.LastImage() == image);
  }
};

TARNWICK_QTEST(Upgrade200kTest)
#include "upgrade_200k_qtest.moc"
