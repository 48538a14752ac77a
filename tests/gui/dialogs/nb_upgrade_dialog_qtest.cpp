// The NB upgrade dialog ("nb无线采集器升级") opened from the liquid-level page inside the view:
// its controls, the packets it sends on a pty as the collector's replies come back through the
// framing, the collector's verdicts, and Escape closing it.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "dialogs/nb_upgrade_dialog.h"
#include "gui/fake_sink.h"
#include "gui/pages/page_widget_test_support.h"
#include "pages/level_page.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "upgrade/upgrade_texts.h"
#include "upgrade_qtest_support.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::upgrade_ids;

namespace {

// A collector's reply: FA 80, kind, 00, three letters, a sum byte, 0D.
Bytes Reply(std::uint8_t kind, const char* letters) {
  return Concat({{0xFA, 0x80, kind, 0x00}, Ascii(letters), {0x00, 0x0D}});
}

// The view with its timer stopped, the port open on a pty, and the dialog opened with the
// liquid-level page's "FOTA".
struct Fixture {
  SettingsSandbox settings;
  Session session;
  PtyCom pty{session, 212};
  MainView view{session};
  LevelPage& page;
  ImageFiles files;
  FakeDesktop desktop;
  NbUpgradeDialog* dialog = nullptr;

  Fixture() : page(*static_cast<LevelPage*>(view.SensorPageAt(Page::Level))) {
    view.Pacer().Stop();
  }

  bool Open() {
    if (!pty.Ok() || !pty.OpenPort(115200)) return false;
    auto* fota = qobject_cast<QPushButton*>(page.Control(level_ids::kNbFota));
    if (!fota) return false;
    fota->click();
    dialog = page.UpgradeDialog();
    if (!dialog || !dialog->isVisible()) return false;
    desktop.Install(dialog->Hooks());
    return true;
  }
  void Choose(const QString& path) {
    desktop.nextChoice = path;
    Press(ids::kOpen);
  }
  void Press(int id) { dialog->findChild<QPushButton*>(QString::number(id))->click(); }
  ShownProgress Progress() const { return ProgressOf(dialog->Form()); }
};

// Sizes of what one event sent: a packet's length, or 0 when nothing went out.
std::size_t SentSize(PtyCom& pty) {
  return Drain(pty, 1024).size();
}

}  // namespace

class NbUpgradeDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void controlsAndTexts() {
    FakeSink sink;
    NbUpgradeDialog dialog(sink);
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("nb无线采集器升级"));
    const std::pair<int, const char*> buttons[] = {
        {ids::kOpen, "打开"}, {ids::kStart, "APP升级"}, {ids::kStop, "STOP升级"}};
    for (const auto& [id, text] : buttons) {
      auto* button = dialog.findChild<QPushButton*>(QString::number(id));
      QVERIFY2(button, qPrintable(QString::number(id)));
      QCOMPARE(button->text(), QString::fromUtf8(text));
    }
    auto* path = dialog.findChild<QLineEdit*>(QString::number(ids::kPath));
    QVERIFY(path && path->isReadOnly());
    QVERIFY(dialog.findChild<QLabel*>("1037") && dialog.findChild<QLabel*>("1038"));
    QVERIFY(!dialog.findChild<QLabel*>("1020"));
    QVERIFY(dialog.findChild<QProgressBar*>(QString::number(ids::kProgress)));
  }

  void chooseFile() {
    Fixture f;
    QVERIFY(f.Open());
    const QString path = f.files.Write("collector.bin", Pattern(12345));
    f.Choose(path);
    QCOMPARE(f.dialog->Form().Path()->text(), path);
    QCOMPARE(LabelText(*f.dialog, 1037), QString("collector.bin"));
    QCOMPARE(LabelText(*f.dialog, 1038), QString("12.345 kb"));
    QCOMPARE(f.Progress(), (ShownProgress{25, 0}));
    f.Choose(QString());  // cancelled
    QCOMPARE(LabelText(*f.dialog, 1037), QString("collector.bin"));
  }

  // "123456789" fits one block: marker 00, sum byte 4F; the end packet carries size 9 and the
  // sum 0x1DD with the sum byte 57; "ECK" ends it.
  void smallImageExactBytes() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("nine.bin", Ascii("123456789")));
    f.Press(ids::kStart);
    const Bytes data =
        Concat({{0xFA, 0x80, 0xEF, 0x00, 0x00, 0x09}, Ascii("123456789"), {0x4F, 0x0D}});
    QCOMPARE(f.pty.ReadMaster(data.size()), data);
    QCOMPARE(f.Progress(), (ShownProgress{1, 1}));  // its one block is out
    QCOMPARE(f.dialog->Form().Progress()->text(), QString::fromUtf8("块 1/1"));

    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ACK")));
    const Bytes end = {0xFA, 0x80, 0xEF, 0xFF, 0x00, 0x08, 0x00, 0x00,
                       0x00, 0x09, 0x00, 0x00, 0x01, 0xDD, 0x57, 0x0D};
    QCOMPARE(f.pty.ReadMaster(end.size()), end);
    QCOMPARE(f.Progress(), (ShownProgress{1, 1}));
    QVERIFY(f.dialog->Upgrade().FileOpen());  // until the verdict
    // The collector asks again: the same end packet.
    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ACK")));
    QCOMPARE(f.pty.ReadMaster(end.size()), end);

    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ECK")));
    QVERIFY(!f.dialog->Upgrade().FileOpen());
    QCOMPARE(f.desktop.messages.size(), 1u);
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kUpgradeSucceededText.data()));
    QVERIFY(f.pty.MasterQuiet(50));
  }

  // A 1024-byte image (two blocks) and what each reply makes the dialog send: packet lengths
  // on the line (0: nothing), and the message at the end.
  void repliesDriveTheTransfer_data() {
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QString>("message");
    auto r = [](std::uint8_t kind, const char* letters) {
      const Bytes b = Reply(kind, letters);
      return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    };
    const QString success = QString::fromUtf8(kUpgradeSucceededText.data());
    const QString failure = QString::fromUtf8(kCheckFailedText.data());
    QTest::newRow("EF: ACK, ACK, end packet, ECK")
        << QList{r(0xEF, "ACK"), r(0xEF, "ACK"), r(0xEF, "ECK")} << QList{520, 16, 0} << success;
    QTest::newRow("EF: DCK closes the image")
        << QList{r(0xEF, "DCK"), r(0xEF, "ACK")} << QList{0, 0} << failure;
    QTest::newRow("F3: the exhausted image ends without an end packet")
        << QList{r(0xF3, "ACK"), r(0xF3, "ACK"), r(0xF3, "ACK")} << QList{520, 0, 0} << success;
    QTest::newRow("F3 DCK and unknown letters are ignored")
        << QList{r(0xF3, "DCK"), r(0xEF, "XCK"), r(0x42, "ACK")} << QList{0, 0, 0} << QString();
  }
  void repliesDriveTheTransfer() {
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QList<int>, sent);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("two.bin", Pattern(1024)));
    f.Press(ids::kStart);
    const Bytes first = f.pty.ReadMaster(520);
    QCOMPARE(first.size(), 520u);
    QCOMPARE(first[3], std::uint8_t{0x00});
    for (qsizetype i = 0; i < replies.size(); ++i) {
      const QByteArray& reply = replies[i];
      QVERIFY(Deliver(f.view, f.pty, Bytes(reply.begin(), reply.end())));
      const Bytes out = Drain(f.pty, 1024);
      QCOMPARE(static_cast<int>(out.size()), sent[i]);
      if (out.size() == 520) QCOMPARE(out[3], std::uint8_t{0x01});  // every later block
    }
    QCOMPARE(f.desktop.LastText(), message);
    QCOMPARE(f.desktop.messages.size(), message.isEmpty() ? 0u : 1u);
    if (!message.isEmpty()) QVERIFY(!f.dialog->Upgrade().FileOpen());
  }

  void nothingToSendAndStop() {
    Fixture f;
    QVERIFY(f.Open());
    f.Press(ids::kStart);
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kPathEmptyText.data()));
    const QString empty = f.files.Write("empty.bin", {});
    f.Choose(empty);  // an empty image is named on "打开" and again on "APP升级"
    f.Press(ids::kStart);
    QVERIFY(f.pty.MasterQuiet(100));
    QCOMPARE(f.desktop.messages.size(), 3u);
    QCOMPARE(f.desktop.LastText(),
             QString::fromStdString(EmptyImageText(ToNativePath(empty)).Text()));

    f.Choose(f.files.Write("s.bin", Pattern(2048)));
    f.Press(ids::kStart);
    QCOMPARE(SentSize(f.pty), 520u);
    QCOMPARE(f.Progress(), (ShownProgress{4, 1}));
    f.Press(ids::kStop);
    QCOMPARE(f.desktop.LastText(), QString::fromUtf8(kStopSucceededText.data()));
    QCOMPARE(f.Progress(), (ShownProgress{4, 0}));
    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ACK")));
    QVERIFY(f.pty.MasterQuiet(100));
  }

  void hiddenDialogTakesNoReplies() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("h.bin", Pattern(1024)));
    f.Press(ids::kStart);
    QCOMPARE(SentSize(f.pty), 520u);
    f.dialog->hide();
    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ACK")));
    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ECK")));
    QVERIFY(f.pty.MasterQuiet(100));
    QVERIFY(f.desktop.messages.empty());
    QVERIFY(f.dialog->Upgrade().FileOpen());

    qobject_cast<QPushButton*>(f.page.Control(level_ids::kNbFota))->click();
    QVERIFY(f.dialog->isVisible());
    QVERIFY(Deliver(f.view, f.pty, Reply(0xEF, "ACK")));
    QCOMPARE(SentSize(f.pty), 520u);
  }

  // Unlike the serial dialog, Escape closes (hides) it; Enter starts nothing.
  void escapeHidesItAndEnterStartsNothing() {
    Fixture f;
    QVERIFY(f.Open());
    f.Choose(f.files.Write("e.bin", Pattern(1024)));
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
    auto* start = f.dialog->findChild<QPushButton*>(QString::number(ids::kStart));
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Return);
    QTest::keyClick(start, Qt::Key_Enter);
    QVERIFY(f.pty.MasterQuiet(100));
    QVERIFY(f.dialog->isVisible());
    QTest::keyClick(start, Qt::Key_Escape);
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(!f.page.NbUpgradeVisible());
    QVERIFY(f.dialog->Upgrade().FileOpen());  // the transfer's state survives hiding
  }
};

TARNWICK_QTEST(NbUpgradeDialogTest)
#include "nb_upgrade_dialog_qtest.moc"
