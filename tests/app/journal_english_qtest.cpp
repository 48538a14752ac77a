// With the window in English, the log page shows English while the journal keeps the Chinese
// of every line: the view's own lines (before and after the journal starts), lines with
// arguments, lines the core makes and lines from an upgrade dialog.
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/app_test_support.h"
#include "decode/device_replies.h"
#include "dialogs/serial_upgrade_dialog.h"
#include "gui/dialogs/upgrade_qtest_support.h"
#include "gui/pages/page_widget_test_support.h"
#include "interface_language.h"
#include "journal_links.h"
#include "journal_settings.h"
#include "journal_writer.h"
#include "log_page.h"
#include "main_window.h"
#include "pages/humidity_page.h"
#include "port_settings_dialog.h"
#include "qt_test_registry.h"
#include "widgets/log_text.h"

using namespace tarnwick;
using namespace tarnwick::testing;
namespace ids = tarnwick::upgrade_ids;

namespace {

LocalMillis Noon() {
  using namespace std::chrono;
  return LocalMillis{local_days{year{2026} / 12 / 16}} + hours{12};
}

// A window whose journal writes to a folder of its own.
struct Window {
  SettingsSandbox settings;
  QTemporaryDir folder;
  Session session;
  MainWindow frame{session};
  JournalWriter journal{JournalSettings{folder.path().toStdString(), 30, 10'000'000}, Noon};

  Window() {
    session.Pacer().Stop();
    LinkJournal(journal, frame);
  }
  MainView& View() { return *frame.View(); }
  QString Shown() { return View().LogView()->Edit()->toPlainText(); }
  QString Journal() {
    journal.Flush();
    QFile file(folder.path() + "/tarnwick-2026-12-16.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

// `line` is on the log page in English only, and in the journal in Chinese only.
bool ShownEnglishJournalledChinese(Window& w, const LogText& line) {
  const QString shown = w.Shown();
  const QString journal = w.Journal();
  const bool ok = line.shown != line.source && shown.contains(line.shown + '\n') &&
                  !shown.contains(line.source) &&
                  journal.contains(QString::fromUtf8(" 日志 ") + line.source + '\n') &&
                  !journal.contains(line.shown);
  if (!ok) {
    qWarning("shown %s / source %s\npage:\n%s\njournal:\n%s", qPrintable(line.shown),
             qPrintable(line.source), qPrintable(shown), qPrintable(journal));
  }
  return ok;
}

}  // namespace

class JournalEnglishTest : public QObject {
  Q_OBJECT
 private slots:
  void makerAndArgumentsFillBothRenderings() {
    const LogText line = LogText::Translated("tarnwick::PortScan", ">串口%1打开失败:%2")
                             .arg(QString("COM3"), LogText::FromCore("<成功连接到设备...."));
    QCOMPARE(line.source, QString::fromUtf8(">串口COM3打开失败:<成功连接到设备...."));
    QVERIFY2(line.shown.startsWith(">") && line.shown.contains("COM3") &&
                 !line.shown.contains(QString::fromUtf8("串口")) &&
                 !line.shown.contains(QString::fromUtf8("成功")),
             qPrintable(line.shown));
    // A value with a placeholder of its own is not filled again.
    const LogText same = LogText::Same("%1/%2").arg(QString("%2"), QString("x"));
    QCOMPARE(same, (LogText{"%2/x", "%2/x"}));
  }

  // Written by the view before the journal was linked: the journal still gets the Chinese.
  void viewGreetingWrittenBeforeTheJournal() {
    Window w;
    const char* greeting = ">传感器终端配置工具,启动完成....";
    QVERIFY(ShownEnglishJournalledChinese(
        w, {QCoreApplication::translate("tarnwick::MainView", greeting),
            QString::fromUtf8(greeting)}));
    // The first journal line is the first line the view wrote.
    QVERIFY(w.Journal().startsWith(QString::fromUtf8("2026-12-16T12:00:00.000 日志 ") + greeting +
                                   '\n'));
  }

  // The connect reply's two lines: English on the page with the version exactly as the terminal
  // sent it, Chinese in the journal.
  void coreLinesFromATerminalReply() {
    Window w;
    Deliver(w.View(), TerminalFrame(0xB0, 0xE3, TextPayload("TH-1.5%1")));
    const LogText connected = LogText::FromCore(kConnectedLogText);
    const LogText version = LogText::FromCore(CoreMessage{kVersionLogFormat, {"TH-1.5%1"}});
    QCOMPARE(connected.shown, QString("<Connected to the device...."));
    QCOMPARE(version.shown, QString("<Device version:TH-1.5%1"));
    QCOMPARE(version.source, QString::fromUtf8("<当前设备版本号:TH-1.5%1"));
    QVERIFY(w.Shown().endsWith(connected.shown + '\n' + version.shown + '\n'));
    QVERIFY(ShownEnglishJournalledChinese(w, connected));
    QVERIFY(ShownEnglishJournalledChinese(w, version));
  }

  void portSettingsLineWithArguments() {
    Window w;
    PtyCom pty(w.session, 242);
    QVERIFY(pty.Ok());
    w.View().OnSerialSetup();
    PortSettingsDialog* setup = w.View().PortSettings();
    QVERIFY(setup);
    setup->PortBox()->setCurrentText("COM242");
    pty.Unlink(242);
    setup->ToggleButton()->click();
    QVERIFY(ShownEnglishJournalledChinese(
        w, LogText::Translated("tarnwick::PortScan",
                               ">串口%1不存在或已被拔出,请检查设备连接后点击\"刷新\"重试!")
               .arg(QString("COM242"))));
  }

  // A page's button names the command in the log line: its English on the page, its Chinese
  // in the journal.
  void commandNameOfAPageButton() {
    Window w;
    QPushButton* button = nullptr;
    for (auto* candidate : w.View().TypedPage<HumidityPage>()->findChildren<QPushButton*>()) {
      if (candidate->text() == "Version") button = candidate;
    }
    QVERIFY(button);
    button->click();  // the port is closed
    QVERIFY(ShownEnglishJournalledChinese(
        w, LogText::Translated("tarnwick::MainView",
                               ">“%1”未发送:串口未打开,请先在“串口”设置中打开设备串口!")
               .arg(LogText{"Version", QString::fromUtf8("读版本")})));
  }

  // The upgrade dialog (a window of the gui layer) reports a stopped transfer to the log.
  void upgradeDialogLine() {
    Window w;
    PtyCom pty(w.session, 243);
    QVERIFY(pty.Ok() && pty.OpenPort(115200));
    QVERIFY(Deliver(w.View(), pty, TerminalFrame(0xB1, 0xD5, {0x00})));
    SerialUpgradeDialog* dialog = w.View().UpgradeDialog();
    QVERIFY(dialog);
    FakeDesktop desktop;
    desktop.Install(dialog->Hooks());
    ImageFiles files;
    desktop.nextChoice = files.Write("w.bin", Pattern(2048));
    dialog->findChild<QPushButton*>(QString::number(ids::kOpen))->click();
    dialog->SetReplyTimeout(std::chrono::milliseconds(2000));
    QSignalSpy log(dialog, &FirmwareDialog::logLine);
    dialog->findChild<QPushButton*>(QString::number(ids::kStart))->click();
    QCOMPARE(pty.ReadMaster(526).size(), 526u);
    dialog->Tick(std::chrono::milliseconds(100));
    dialog->Tick(std::chrono::milliseconds(2100));
    QCOMPARE(log.size(), 1);
    // The upgrade's own texts may not have their English yet: what matters here is that the
    // page takes the shown text and the journal the source, which is the core's Chinese.
    const QString source = log[0][2].toString();
    QVERIFY2(source.startsWith(QString::fromUtf8(">第1块发出后")), qPrintable(source));
    QVERIFY(w.Shown().endsWith(log[0][1].toString() + '\n'));
    QVERIFY(w.Journal().endsWith(QString::fromUtf8(" 日志 ") + source + '\n'));
  }
};

namespace {

int RunInEnglish(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallInterfaceLanguage(app, InterfaceLanguage::English);
  JournalEnglishTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace

TARNWICK_QTEST_MAIN(JournalEnglishTest, RunInEnglish)

#include "journal_english_qtest.moc"
