// The serial upgrade dialog ("FOTA System") inside the view: its controls, choosing a file,
// the packets it sends on a pty as the terminal's replies come back through the framing, and
// the keys it swallows.
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include "dialogs/serial_upgrade_dialog.h"
#include "gui/fake_sink.h"
#include "gui/pages/page_widget_test_support.h"
#include "qt_test_registry.h"
#include "upgrade/upgrade_texts.h"
#include "upgrade_qtest_support.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::upgrade_ids;

namespace {

// A reply as the terminal sends it: 5E FF x6 B4, code, 00 01, result, check, 0A.
Bytes Reply(std::uint8_t code, std::uint8_t result) {
  return {0x5E, 0xFF, 0xFF, 0xFF,   0xFF, 0xFF, 0xFF, 0xB4,
          code, 0x00, 0x01, result, 0x00, 0x00, 0x0A};
}
const Bytes kBlockOk = Reply(0x05, 0x01);
const Bytes kBlockBad = Reply(0x05, 0x00);

// The view with its timer stopped, the port open on a pty, and the dialog opened as the smoke
// terminal's answer to "NB FOTA" opens it.
struct Fixture {
  SettingsSandbox settings;
  Session session;
  PtyCom pty{session, 211};
  MainView view{session};
  ImageFiles files;
  FakeDesktop desktop;
  SerialUpgradeDialog* dialog = nullptr;

  Fixture() { view.Pacer().Stop(); }

  bool Open() {
    if (!pty.Ok() || !pty.OpenPort(115200)) return false;
    if (!Deliver(view, pty, TerminalFrame(0xB1, 0xD5, {0x00}))) return false;
    dialog = view.UpgradeDialog();
    if (!dialog || !dialog->isVisible()) return false;
    desktop.Install(dialog->Hooks());
    return true;
  }
  void Choose(const QString& path) {
    desktop.nextChoice = path;
    dialog->findChild<QPushButton*>(QString::number(ids::kOpen))->click();
  }
  void Press(int id) { dialog->findChild<QPushButton*>(QString::number(id))->click(); }
  QLineEdit* Path() const { return dialog->Form().Path(); }
  ShownProgress Progress() const { return ProgressOf(dialog->Form()); }
};

}  // namespace

class SerialUpgradeDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void controlsAndTexts() {
    FakeSink sink;
    SerialUpgradeDialog dialog(sink);
    QCOMPARE(dialog.windowTitle(), QString("FOTA System"));
    const std::pair<int, const char*> buttons[] = {
        {ids::kOpen, "打开"}, {ids::kStart, "APP升级"}, {ids::kStop, "STOP升级"}};
    for (const auto& [id, text] : buttons) {
      auto* button = dialog.findChild<QPushButton*>(QString::number(id));
      QVERIFY2(button, qPrintable(QString::number(id)));
      QCOMPARE(button->text(), QString::fromUtf8(text));
    }
    auto* path = dialog.findChild<QLineEdit*>(QString::number(ids::kPath));
    QVERIFY(path && !path->isReadOnly());
    QVERIFY(dialog.findChild<QLabel*>("1020") && dialog.findChild<QLabel*>("1021"));
    QVERIFY(dialog.findChild<QProgressBar*>(QString::number(ids::kProgress)));

    QStringList groups;
    for (auto* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
    QCOMPARE(groups, QString::fromUtf8("打开文件 文件信息 烧录控制 烧写进度").split(' '));
    QStringList labels;
    for (auto* label : dialog.findChildren<QLabel*>()) {
      if (label->objectName().isEmpty()) labels << label->text();
    }
    QCOMPARE(labels, QString::fromUtf8("文件名称: 文件大小: 烧录进度:").split(' '));
  }

  void fileDialogFilters() {
    QFileDialog fileDialog;
    ConfigureImageDialog(fileDialog);
    QCOMPARE(fileDialog.acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(fileDialog.nameFilters(), QStringList({"Data Files(*.bin)", "All Files (*.*)"}));
  }

  void chooseFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("sizeLabel");
    QTest::addColumn<int>("maximum");
    // Every block counts, the short last one too.
    QTest::newRow("under one block") << 300 << "0.300 kb" << 1;
    QTest::newRow("1000 bytes") << 1000 << "1.000 kb" << 2;
    QTest::newRow("two blocks") << 1024 << "1.024 kb" << 2;
    QTest::newRow("12345 bytes") << 12345 << "12.345 kb" << 25;
  }
  void chooseFile() {
    QFETCH(int, size);
    QFETCH(QString, sizeLabel);
    QFETCH(int, maximum);
    Fixture f;
    QVERIFY(f.Open());
    const QString path = f.files.Write("image.bin", Pattern(static_cast<std::size_t>(size)));
    f.Choose(path);
    QCOMPARE(f.Path()->text(), path);
    QCOMPARE(LabelText(*f.dialog, 1020), QString("image.bin"));
    QCOMPARE(LabelText(*f.dialog, 1021), sizeLabel);
    QCOMPARE(f.Progress(), (ShownProgress{maximum, 0}));
    QCOMPARE(f.dialog->Form().Progress()->text(), QString::fromUtf8("块 0/%1").arg(maximum));
    QVERIFY(f.desktop.messages.empty());
    QVERIFY(f.dialog->Upgrade().FileOpen());
  }

  void cancelledOrFailedChoice() {
    Fixture f;
    QVERIFY(f.Open());
    const QString path = f.files.Write("a.bin", Pattern(1024));
    f.Choose(path);
    f.Choose(QString());  // cancelled: nothing changes
    QCOMPARE(f.Path()->text(), path);
    QCOMPARE(LabelText(*f.dialog, 1021), QString("1.024 kb"));
    QVERIFY(f.dialog->Upgrade().FileOpen());

    const QString missing = f.files.Missing("gone.bin");
    f.Choose(missing);
    QCOMPARE(f.Path()->text(), missing);
    QCOMPARE(f.desktop.messages.size(), 1u);
    QVERIFY(f.desktop.messages[0].error);
    QVERIFY(f.desktop.LastText().contains(missing));
    QCOMPARE(LabelText(*f.dialog, 1020), QString());
    QVERIFY(!f.dialog->Upgrade().FileOpen());
    f.Press(ids::kStart);  // the same path again: the same error, nothing sent
    QCOMPARE(f.desktop.messages.size(), 2u);
    QVERIFY(f.pty.MasterQuiet(50));
  }

  // "123456789" fits one block: its CRC is the standard check value 4B37; the end packet
  // carries the sum 0x1DD and the size 9, with the CRC of those eight bytes.
  void smallImageExactBytes() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("nine.bin", Ascii("123456789")));
    f.Press(ids::kStart);
    const Bytes data = Concat({{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4, 0x05, 0x00, 0x09},
                               Ascii("123456789"),
                               {0x4B, 0x37, 0x0A}});
    QCOMPARE(f.pty.ReadMaster(data.size()), data);
    QCOMPARE(f.Progress(), (ShownProgress{1, 1}));  // its one block is out
    QCOMPARE(f.dialog->Form().Progress()->text(), QString::fromUtf8("块 1/1"));

    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    const Bytes end = {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB5, 0x06, 0x00, 0x04,
                       0x00, 0x00, 0x01, 0xDD, 0x00, 0x00, 0x00, 0x09, 0xCF, 0x6D, 0x0A};
    QCOMPARE(f.pty.ReadMaster(end.size()), end);
    QCOMPARE(f.Progress(), (ShownProgress{1, 1}));  // the whole image is out
    QVERIFY(!f.dialog->Upgrade().FileOpen());
    QVERIFY(f.desktop.messages.empty());

    QVERIFY(Deliver(f.view, f.pty, Reply(0x06, 0x01)));
    QCOMPARE(f.desktop.messages.size(), 1u);
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kUpgradeSucceededText.data()));
    QVERIFY(f.pty.MasterQuiet(50));
  }

  // 1000 bytes: blocks of 512 and 488 (526 and 502 bytes on the line). A rejected block is not
  // sent again; the next accepted reply moves on.
  void blocksFollowAcceptedReplies() {
    Fixture f;
    QVERIFY(f.Open());
    const Bytes image = Pattern(1000);
    f.Choose(f.files.Write("k.bin", image));
    f.Press(ids::kStart);
    const Bytes first = f.pty.ReadMaster(526);
    QCOMPARE(first.size(), 526u);
    QCOMPARE(Bytes(first.begin() + 9, first.begin() + 11), (Bytes{0x02, 0x00}));
    QCOMPARE(Bytes(first.begin() + 11, first.begin() + 523),
             Bytes(image.begin(), image.begin() + 512));
    QCOMPARE(f.Progress(), (ShownProgress{2, 1}));
    QCOMPARE(f.dialog->Form().Progress()->text(), QString::fromUtf8("块 1/2"));

    QVERIFY(Deliver(f.view, f.pty, kBlockBad));
    QVERIFY(f.pty.MasterQuiet(100));
    QVERIFY(Deliver(f.view, f.pty, Reply(0x07, 0x01)));  // not a reply code of ours
    QVERIFY(f.pty.MasterQuiet(100));

    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    const Bytes second = f.pty.ReadMaster(502);
    QCOMPARE(second.size(), 502u);
    QCOMPARE(Bytes(second.begin() + 9, second.begin() + 11), (Bytes{0x01, 0xE8}));
    QCOMPARE(Bytes(second.begin() + 11, second.begin() + 499),
             Bytes(image.begin() + 512, image.end()));
    QCOMPARE(second.back(), std::uint8_t{0x0A});

    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    const Bytes end = f.pty.ReadMaster(22);
    std::uint32_t sum = 0;
    for (std::uint8_t b : image) sum += b;
    QCOMPARE(Bytes(end.begin() + 9, end.begin() + 19),
             (Bytes{0x00, 0x04, std::uint8_t(sum >> 24), std::uint8_t(sum >> 16),
                    std::uint8_t(sum >> 8), std::uint8_t(sum), 0x00, 0x00, 0x03, 0xE8}));
    // The end packet goes once: a further block reply finds the image closed.
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    QVERIFY(f.pty.MasterQuiet(100));
    QVERIFY(f.desktop.messages.empty());
  }

  void nothingToSend() {
    Fixture f;
    QVERIFY(f.Open());
    f.Press(ids::kStart);  // no path yet
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kPathEmptyText.data()));
    const QString empty = f.files.Write("empty.bin", {});
    f.Choose(empty);  // an empty image is named on "打开" and again on "APP升级"
    QCOMPARE(LabelText(*f.dialog, 1021), QString("0.000 kb"));
    f.Press(ids::kStart);
    QCOMPARE(f.desktop.messages.size(), 3u);
    QCOMPARE(f.desktop.LastText(),
             QString::fromStdString(EmptyImageText(ToNativePath(empty)).Text()));
    QVERIFY(f.desktop.messages.back().error);
    QCOMPARE(f.Progress(), (ShownProgress{1, 0}));
    QVERIFY(!f.dialog->Form().Progress()->isTextVisible());  // no image, no count
    QVERIFY(f.pty.MasterQuiet(100));
  }

  // The box can be edited by hand: "APP升级" sends the file it names, and describes that file.
  void startSendsTheFileThePathBoxNames() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("chosen.bin", Pattern(2048)));
    f.Path()->setText(f.files.Write("typed.bin", Ascii("123456789")));
    f.Press(ids::kStart);
    QCOMPARE(f.pty.ReadMaster(23).size(), 23u);
    QCOMPARE(LabelText(*f.dialog, 1020), QString("typed.bin"));
    QCOMPARE(LabelText(*f.dialog, 1021), QString("0.009 kb"));
  }

  void stopClosesTheImageAndSendsNothing() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("s.bin", Pattern(2048)));
    f.Press(ids::kStart);
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    QCOMPARE(f.Progress(), (ShownProgress{4, 1}));
    f.Press(ids::kStop);
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kStopSucceededText.data()));
    QCOMPARE(f.Progress(), (ShownProgress{4, 0}));
    QVERIFY(!f.dialog->Upgrade().FileOpen());
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    QVERIFY(f.pty.MasterQuiet(100));
    // The terminal may still be mid-transfer: "APP升级" first asks for upgrade mode again,
    // the next press starts again at the first block.
    f.Press(ids::kStart);
    QCOMPARE(f.desktop.LastText(),
             QString::fromStdString(FreshModeNeededText(WhereText(1, false)).Text()));
    QVERIFY(f.pty.MasterQuiet(100));
    f.Press(ids::kStart);
    const Bytes again = f.pty.ReadMaster(526);
    QCOMPARE(Bytes(again.begin() + 11, again.begin() + 20), Bytes(Pattern(9)));
  }

  void portClosedSaysSoAndSendsNothing() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("c.bin", Pattern(2048)));
    f.session.Close();
    f.Press(ids::kStart);
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kPortClosedText.data()));
    QCOMPARE(f.Progress(), (ShownProgress{4, 0}));
    QVERIFY(!f.dialog->AwaitingReply());
    QVERIFY(f.pty.MasterQuiet(100));
  }

  // The view ticks the dialog on the monotonic clock; here the ticks carry made-up times.
  void overdueReplyStopsTheTransfer() {
    Fixture f;
    QVERIFY(f.Open());
    f.dialog->SetReplyTimeout(std::chrono::milliseconds(2000));
    QSignalSpy log(f.dialog, &FirmwareDialog::logLine);
    f.Choose(f.files.Write("w.bin", Pattern(2048)));
    f.Press(ids::kStart);
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    QVERIFY(f.dialog->AwaitingReply());
    f.dialog->hide();  // the user put the window away during the transfer
    f.dialog->Tick(std::chrono::milliseconds(100));
    f.dialog->Tick(std::chrono::milliseconds(2099));
    QVERIFY(f.desktop.messages.empty());
    f.dialog->Tick(std::chrono::milliseconds(2100));
    QVERIFY(f.dialog->isVisible());  // the stop is told beside its form
    QCOMPARE(f.desktop.LastText(),
             QString::fromStdString(
                 NoReplyText(WhereText(1, false), std::chrono::milliseconds(2000)).Text()));
    QVERIFY(!f.dialog->AwaitingReply());
    QVERIFY(!f.dialog->Upgrade().FileOpen());
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0][0].value<LogSeverity>(), LogSeverity::Error);
    QCOMPARE(f.Progress(), (ShownProgress{4, 1}));
    // The view's log gets the line too.
    QVERIFY(LastLogText(f.view).contains(QString::fromUtf8("没有回复")));
  }

  // With the view's own pacer running: the first block wakes the ticks, they keep running
  // while the reply is awaited, and the view's clock ends the wait.
  void viewTicksTheWatchdog() {
    SettingsSandbox settings;
    Session session;
    PtyCom pty{session, 212};
    MainView view{session};
    QVERIFY(pty.Ok() && pty.OpenPort(115200));
    QVERIFY(pty.WriteMaster(TerminalFrame(0xB1, 0xD5, {0x00})));
    QTRY_VERIFY_WITH_TIMEOUT(view.UpgradeDialog() && view.UpgradeDialog()->isVisible(), 20000);
    SerialUpgradeDialog* dialog = view.UpgradeDialog();
    FakeDesktop desktop;
    desktop.Install(dialog->Hooks());
    dialog->SetReplyTimeout(std::chrono::milliseconds(300));
    ImageFiles files;
    desktop.nextChoice = files.Write("t.bin", Pattern(2048));
    dialog->findChild<QPushButton*>(QString::number(ids::kOpen))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!view.Pacer().Ticking(), 20000);  // the line is quiet
    dialog->findChild<QPushButton*>(QString::number(ids::kStart))->click();
    QVERIFY(view.Pacer().Ticking());
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.messages.empty(), 20000);
    QCOMPARE(desktop.LastText(),
             QString::fromStdString(
                 NoReplyText(WhereText(1, false), std::chrono::milliseconds(300)).Text()));
    QTRY_VERIFY_WITH_TIMEOUT(!view.Pacer().Ticking(), 20000);  // nothing awaited any more
  }

  // A final reply mid-transfer (a stray or garbled one) is logged, never a success.
  void earlyFinalReplyIsLoggedNotShown() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("x.bin", Pattern(1024)));
    f.Press(ids::kStart);
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    QVERIFY(Deliver(f.view, f.pty, Reply(0x06, 0x01)));
    QVERIFY(f.desktop.messages.empty());
    QVERIFY(LastLogText(f.view).contains(QString::fromUtf8("已忽略")));
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    QCOMPARE(f.pty.ReadMaster(22).size(), 22u);
    QVERIFY(Deliver(f.view, f.pty, Reply(0x06, 0x00)));  // the terminal rejects the image
    QCOMPARE(f.desktop.LastText(), QString::fromStdString(NotConfirmedText(0x00).Text()));
    QVERIFY(!f.desktop.LastText().contains(QString::fromUtf8("升级成功")));
  }

  void lostPortStopsTheTransfer() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("p.bin", Pattern(2048)));
    f.Press(ids::kStart);
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    f.pty.CloseMaster();  // the cable is pulled
    QTRY_VERIFY_WITH_TIMEOUT(!f.desktop.messages.empty(), 20000);
    QCOMPARE(f.desktop.LastText(),
             QString::fromStdString(PortLostText(WhereText(2, false), 1, 4).Text()));
    QVERIFY(!f.dialog->AwaitingReply());
    QVERIFY(!f.dialog->Upgrade().FileOpen());
  }

  void hiddenDialogTakesNoReplies() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("h.bin", Pattern(1024)));
    f.Press(ids::kStart);
    QCOMPARE(f.pty.ReadMaster(526).size(), 526u);
    f.dialog->close();
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    QVERIFY(Deliver(f.view, f.pty, Reply(0x06, 0x01)));
    QVERIFY(f.pty.MasterQuiet(100));
    QVERIFY(f.desktop.messages.empty());
    QCOMPARE(f.Progress(), (ShownProgress{2, 1}));

    // Shown again by the terminal's next answer, it goes on where it stood.
    QVERIFY(Deliver(f.view, f.pty, TerminalFrame(0xB1, 0xD5, {0x00})));
    QCOMPARE(f.view.UpgradeDialog(), f.dialog);
    QVERIFY(f.dialog->isVisible());
    QVERIFY(Deliver(f.view, f.pty, kBlockOk));
    const Bytes second = f.pty.ReadMaster(526);
    QCOMPARE(Bytes(second.begin() + 11, second.begin() + 14),
             (Bytes{10, 11, 12}));  // 512 % 251 = 10
  }

  void enterAndEscapeDoNotCloseIt() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("e.bin", Pattern(1024)));
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    QWidget* targets[] = {f.dialog, f.Path(),
                          f.dialog->findChild<QPushButton*>(QString::number(ids::kStart))};
    for (QWidget* target : targets) {
      target->setFocus();
      for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(target, key);
        QVERIFY2(f.dialog->isVisible(), qPrintable(target->objectName()));
      }
    }
    QVERIFY(f.pty.MasterQuiet(100));  // Enter on "APP升级" did not start a transfer
    QVERIFY(f.desktop.messages.empty());
  }
};

TARNWICK_QTEST(SerialUpgradeDialogTest)
#include "serial_upgrade_dialog_qtest.moc"
