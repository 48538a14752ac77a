// "批量升级" against four real simulators, each on its own port: one image to every terminal
// at once, each port with its own session, bar and verdict. One terminal drops a reply: its
// row alone stops, naming the block, while the other three images arrive identical, and the
// summary names who passed. The window's toolbar menu opens the dialog.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>
#include <vector>

#include "gang_upgrade_dialog.h"
#include "gui/dialogs/upgrade_qtest_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "main_window.h"
#include "qt_test_registry.h"
#include "session.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// Runs the gang upgrade dialog against simulator processes, then checks each port's verdict, the
// image files the simulators wrote and the closing summary. SimLine points TARNWICK_PORTS_DIR at a
// temporary folder, starts one simulator for each COM number and stops them in its destructor, so
// it is made before the dialog and outlives it. The image goes from a file through the dialog to
// the terminals, and the test compares what they saved with the bytes it made. Two further cases
// need no simulator: starting with a choice missing, and opening the dialog from the menu.
QString SimProgram() {
  return QString(TARNWICK_BINARY_DIR) + "/tarnwick-sim";
}

// Simulators on COM numbers of their own, sharing one ports folder.
class SimLine {
 public:
  // Set before Start runs, because Start gives each process a copy of the environment as it is
  // then.
  SimLine() { qputenv("TARNWICK_PORTS_DIR", ports_.path().toLocal8Bit()); }
  // A simulator that has not ended 5 seconds after terminate is killed. The members are destroyed
  // after this body in reverse order, so the process objects go first and the ports folder last.
  ~SimLine() {
    for (auto& sim : sims_) {
      sim->terminate();
      if (!sim->waitForFinished(5000)) sim->kill();
    }
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  SimLine(const SimLine&) = delete;
  SimLine& operator=(const SimLine&) = delete;

  bool Start(int com, const QStringList& arguments) {
    auto sim = std::make_unique<QProcess>();
    sim->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    sim->start(SimProgram(),
               QStringList{"--com", QString::number(com), "--answer-after", "0"} + arguments);
    if (!sim->waitForStarted(5000)) return false;
    // Stored before the wait for the link, so the destructor stops the process even when the link
    // does not appear and Start returns false.
    sims_.push_back(std::move(sim));
    const QString link = QString("%1/com%2").arg(ports_.path()).arg(com);
    return QTest::qWaitFor([&link] { return QFileInfo(link).isSymLink(); }, 10000);
  }

 private:
  QTemporaryDir ports_;
  std::vector<std::unique_ptr<QProcess>> sims_;
};

// True only if the file opens and every byte is accepted; a short write or an error (-1) fails the
// size comparison. The file closes on return, so the dialog can read it afterwards.
bool WriteBytes(const QString& path, const Bytes& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

}  // namespace

class GangUpgradeTest : public QObject {
  Q_OBJECT
 private slots:
  void oneDroppedReplyStopsOnlyItsOwnPort_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("lostBlock");
    // On the serial route the first reply answers "NB FOTA".
    QTest::newRow("serial") << "smoke"
                            << "第3块";
    // Both rows drop the fourth reply. For smoke, replies 2, 3 and 4 answer blocks 1, 2 and 3, so
    // the verdict names block 3; here the first reply already answers block 1, so the fourth
    // belongs to block 4.
    QTest::newRow("nb") << "level"
                        << "第4块";
  }
  void oneDroppedReplyStopsOnlyItsOwnPort() {
    if (!QFileInfo(SimProgram()).isExecutable()) QSKIP("tarnwick-sim is not built");
    QFETCH(QString, kind);
    QFETCH(QString, lostBlock);
    SettingsSandbox settings;
    QTemporaryDir dir;
    SimLine line;
    const std::vector<int> coms{181, 182, 183, 184};
    for (const int com : coms) {
      QStringList arguments{"--kind", kind, "--image-out", dir.filePath(QString("out%1").arg(com))};
      if (com == 183)
        arguments << "--drop-reply"
                  << "4";
      QVERIFY(line.Start(com, arguments));
    }
    // 6 * 512 + 99 = 3171 bytes: the length is no multiple of 512, so the image also has a short
    // tail to carry over.
    const Bytes image = RandomImage(6 * 512 + 99, 3);
    const QString imagePath = dir.filePath("image.bin");
    QVERIFY(WriteBytes(imagePath, image));

    ProgramSettings program;
    // A dropped reply shows only as silence, so this limit sets how long COM183 waits for an
    // answer.
    program.upgradeReplyTimeout = std::chrono::milliseconds(2000);
    // COM185 is listed but nothing is behind it: its row fails at once, the others go on.
    GangUpgradeDialog dialog(program, nullptr, [] {
      return std::vector<int>{181, 182, 183, 184, 185};
    });
    FakeDesktop desktop;
    desktop.Install(dialog.Hooks());
    // Answers the file question that OnOpen asks, so the path is filled in with nobody at the
    // screen.
    desktop.nextChoice = imagePath;
    for (const int com : {181, 182, 183, 184, 185}) QVERIFY(dialog.ChoosePort(com));
    const TerminalKind terminal = kind == "smoke" ? TerminalKind::Smoke : TerminalKind::Level;
    dialog.KindBox()->setCurrentIndex(dialog.KindBox()->findData(static_cast<int>(terminal)));
    QVERIFY(dialog.KindBox()->currentIndex() >= 0);
    dialog.OnOpen();
    QCOMPARE(dialog.Path()->text(), imagePath);
    // Watching starts before the click, so nothing sent while the ports start up is missed.
    QSignalSpy done(&dialog, &GangUpgradeDialog::allFinished);
    // Every message in and out goes to the traffic monitor under its port's name.
    std::set<QString> trafficPorts;
    connect(&dialog, &GangUpgradeDialog::traffic, &dialog,
            [&](const QString& port, TrafficDirection, std::span<const std::uint8_t>) {
              trafficPorts.insert(port);
            });
    dialog.StartButton()->click();
    QCOMPARE(dialog.Ports().size(), 5u);
    QVERIFY(dialog.Running());
    QVERIFY(!dialog.StartButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);

    for (const GangUpgradePort* port : dialog.Ports()) {
      const int com = port->Com();
      const bool shouldPass = com != 183 && com != 185;
      QVERIFY2(port->Passed() == shouldPass,
               qPrintable(QString("COM%1: %2").arg(com).arg(port->Verdict())));
      auto* verdict = dialog.findChild<QLabel*>(QString("verdict%1").arg(com));
      QVERIFY(verdict);
      QCOMPARE(verdict->text(), port->Verdict());
      if (shouldPass) {
        // The simulator writes its file in a process of its own, perhaps later than the dialog's
        // verdict, so the comparison is repeated for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(dir.filePath(QString("out%1").arg(com))) == image, 20000);
      }
    }
    // Ports keep the order of the list, 181 to 185, so index 2 is COM183 and index 4 is COM185.
    const GangUpgradePort* dropped = dialog.Ports()[2];
    QVERIFY2(dropped->Verdict().startsWith(lostBlock), qPrintable(dropped->Verdict()));
    QVERIFY(!QFile::exists(dir.filePath("out183")));
    QVERIFY2(dialog.Ports()[4]->Verdict().startsWith("串口COM185"),
             qPrintable(dialog.Ports()[4]->Verdict()));
    // The summary names who passed and who did not.
    const QString summary = done.first().first().toString();
    QCOMPARE(dialog.Summary()->text(), summary);
    QVERIFY2(summary.startsWith("通过 3 台: COM181, COM182, COM184；未通过 2 台: COM183, COM185"),
             qPrintable(summary));
    QVERIFY(dialog.StartButton()->isEnabled());
    // COM185 is absent because its port could not be opened and no message passed through it.
    QVERIFY((trafficPorts == std::set<QString>{"COM181", "COM182", "COM183", "COM184"}));
  }

  // One thing is missing at a time: first a path without a port, then a port without a path, so
  // each message has a single cause. Port 8 is refused because the list given to the dialog holds
  // only 7.
  void nothingChosenStartsNothing() {
    SettingsSandbox settings;
    GangUpgradeDialog dialog(ProgramSettings{}, nullptr, [] { return std::vector<int>{7}; });
    dialog.Path()->setText("firmware.bin");
    dialog.StartButton()->click();
    QVERIFY(dialog.Ports().empty());
    QCOMPARE(dialog.Summary()->text(), QString("请至少选择一个串口"));
    QVERIFY(dialog.ChoosePort(7));
    QVERIFY(!dialog.ChoosePort(8));
    dialog.Path()->clear();
    dialog.StartButton()->click();
    QVERIFY(dialog.Ports().empty());
    QCOMPARE(dialog.Summary()->text(), QString("请先选择固件文件"));
  }

  void theToolbarMenuOpensTheDialog() {
    SettingsSandbox settings;
    Session session;
    MainWindow window(session);
    // createPopupMenu hands the menu to its caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    QVERIFY(menu->actions().contains(window.GangUpgradeAction()));
    QCOMPARE(window.GangUpgradeAction()->text(), QString("批量升级"));
    window.GangUpgradeAction()->trigger();
    QVERIFY(window.GangUpgrade());
    QVERIFY(window.GangUpgrade()->isVisible());
    QCOMPARE(window.GangUpgrade()->windowTitle(), QString("批量升级"));
  }
};

TARNWICK_QTEST(GangUpgradeTest)
#include "gang_upgrade_qtest.moc"
