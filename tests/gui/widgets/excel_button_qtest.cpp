// The temperature/humidity page's "Excel" inside the view: the save dialog's setup, the
// workbook written for the page's record list (read back with openpyxl), the two outcome
// messages, and a cancelled dialog that leaves no trace.
#include <sys/resource.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <vector>

#include "gui/pages/page_widget_test_support.h"
#include "main_view.h"
#include "pages/humidity_page.h"
#include "protocol/control_ids.h"
#include "qt_test_registry.h"
#include "session.h"
#include "tick_pacer.h"
#include "widgets/record_exporter.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

const QChar kSep(0x1F);

struct Shown {
  bool ok;
  QString text;
  QString detail;
};

// The view with the page's exporter answering its dialogs by itself.
struct Fixture {
  SettingsSandbox settings;
  Session session;
  MainView view{session};
  HumidityPage& page;
  QTemporaryDir dir;
  QString answer;  // what the save dialog returns; empty: cancelled
  int asked = 0;
  std::vector<Shown> shown;

  Fixture() : page(*static_cast<HumidityPage*>(view.SensorPageAt(Page::Humidity))) {
    view.Pacer().Stop();
    auto* exporter = page.findChild<RecordExporter*>();
    if (!exporter) return;
    exporter->SetPathChooser([this](QWidget*) {
      ++asked;
      return answer;
    });
    exporter->SetMessageSink([this](QWidget*, bool ok, const QString& text, const QString& why) {
      shown.push_back({ok, text, why});
    });
  }
  bool Ready() const { return page.findChild<RecordExporter*>() != nullptr; }
  void PressExcel() { qobject_cast<QPushButton*>(page.Control(humidity_ids::kExcel))->click(); }
  // The workbook is written on a worker thread; the outcome comes back through the event loop.
  bool WaitForOutcome(std::size_t count) {
    return QTest::qWaitFor([&] { return shown.size() >= count; }, 60000) && shown.size() == count;
  }
};

// Sheet names, then one line per row of cells "<type>:<value>", as read_xlsx.py prints them.
QStringList ReadWorkbook(const QString& path) {
  QProcess python;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PYTHONIOENCODING", "utf-8");
  python.setProcessEnvironment(env);
  python.start("/usr/bin/python3",
               {QString(TARNWICK_SOURCE_DIR) + "/tests/core/export/read_xlsx.py", path});
  if (!python.waitForFinished(30000) || python.exitCode() != 0) {
    return {"read_xlsx failed: " + QString::fromUtf8(python.readAllStandardError())};
  }
  return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString Row(const QStringList& cells) {
  QStringList typed;
  for (const QString& cell : cells) typed << "s:" + cell;
  return typed.join(kSep);
}

bool HaveOpenpyxl() {
  return QProcess::execute("/usr/bin/python3", {"-c", "import openpyxl"}) == 0;
}

}  // namespace

class ExcelButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void saveDialogSetup() {
    QFileDialog dialog;
    ConfigureExcelDialog(dialog);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), QString("xlsx"));
    QCOMPARE(dialog.nameFilters(), QStringList({"Workbooks files (*.xlsx)", "All Files(*.*)"}));
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
  }

  // Headings in row 1, the newest report in row 2, every cell as text, the whole of it.
  void exportsTheRecordList() {
    if (!HaveOpenpyxl()) QSKIP("/usr/bin/python3 has no openpyxl");
    Fixture f;
    QVERIFY(f.Ready());
    const QString longState = QString("x").repeated(120);
    f.page.InsertRecord(
        {"00012345", "2024-05-01 08:00:00.120", "3.6v", "21.5", "40.0", "正常心跳"});
    f.page.InsertRecord(
        {"00000007", "2024-05-01 08:00:05.004", "3.5v", "-0.5", "99.9", longState.toStdString()});
    f.page.Records()->Model().Flush();
    f.answer = f.dir.filePath("records.xlsx");
    f.PressExcel();
    QCOMPARE(f.asked, 1);
    QVERIFY(f.WaitForOutcome(1));
    QVERIFY(f.shown[0].ok);
    QCOMPARE(f.shown[0].text, QString::fromUtf8("导出Excel成功!"));

    const QStringList lines = ReadWorkbook(f.answer);
    QCOMPARE(lines.value(0), QString("Sheet1"));
    QCOMPARE(lines.value(1),
             Row(QString::fromUtf8("设备地址 上传时间 电池电量 温度 湿度 状态").split(' ')));
    QCOMPARE(lines.value(2),
             Row({"00000007", "2024-05-01 08:00:05.004", "3.5v", "-0.5", "99.9", longState}));
    QCOMPARE(lines.value(3), Row({"00012345", "2024-05-01 08:00:00.120", "3.6v", "21.5", "40.0",
                                  QString::fromUtf8("正常心跳")}));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(f.page.Records()->Model().rowCount(), 2);  // the list keeps its rows
    // A short export ends before its progress window would show; that window must not show
    // itself later, at 100 %, and stay.
    QTRY_VERIFY(f.page.findChildren<QProgressDialog*>().isEmpty());

    // Again to the same file, now with an empty list: the file is replaced.
    f.page.ClearRecords();
    f.PressExcel();
    QVERIFY(f.WaitForOutcome(2));
    QVERIFY(f.shown[1].ok);
    QCOMPARE(ReadWorkbook(f.answer).size(), 2);  // sheet names and the heading row
  }

  // The workbook is written from the rows as they stood when the dialog closed, on a worker
  // thread: the click returns at once, reports keep going into the list meanwhile, and they are
  // not in the workbook.
  void writesASnapshotWhileReportsKeepArriving() {
    if (!HaveOpenpyxl()) QSKIP("/usr/bin/python3 has no openpyxl");
    Fixture f;
    QVERIFY(f.Ready());
    constexpr int kRows = 5000;
    for (int i = 0; i < kRows; ++i) {
      f.page.Records()->Model().InsertTop(
          {QString::number(i).rightJustified(8, '0').toStdString(), "2024-05-01 08:00:00:000"});
    }
    f.answer = f.dir.filePath("records.xlsx");
    auto* exporter = f.page.findChild<RecordExporter*>();
    f.PressExcel();
    // Nothing can have come back yet: the outcome travels through the event loop.
    QVERIFY(exporter->Busy());
    QVERIFY(f.shown.empty());
    QPointer<QProgressDialog> progress = f.page.findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(progress->maximum(), kRows + 1);
    QCOMPARE(progress->labelText(), QString::fromUtf8("正在导出Excel..."));

    f.page.Records()->Model().InsertTop({"99999999", "2024-05-01 09:00:00:000"});
    f.PressExcel();  // a second request while busy asks nothing
    QCOMPARE(f.asked, 1);
    QVERIFY(f.WaitForOutcome(1));
    QVERIFY(f.shown[0].ok);
    QVERIFY(!exporter->Busy());
    QVERIFY(!progress || progress->isHidden());
    QCOMPARE(f.page.Records()->Model().rowCount(), kRows + 1);

    const QStringList lines = ReadWorkbook(f.answer);
    QCOMPARE(lines.size(), kRows + 2);  // sheet names, headings, the rows of the snapshot
    QCOMPARE(lines.value(2).section(kSep, 0, 0),
             "s:" + QString::number(kRows - 1).rightJustified(8, '0'));
    QCOMPARE(lines.last().section(kSep, 0, 0), QString("s:00000000"));
  }

  void cancelledDialogWritesAndShowsNothing() {
    Fixture f;
    QVERIFY(f.Ready());
    f.page.InsertRecord({"00012345"});
    f.PressExcel();
    QCOMPARE(f.asked, 1);
    QVERIFY(f.shown.empty());
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }

  void failureIsReportedAsFailure() {
    Fixture f;
    QVERIFY(f.Ready());
    f.page.InsertRecord({"00012345"});
    f.answer = f.dir.filePath("no such folder/records.xlsx");
    f.PressExcel();
    QVERIFY(f.WaitForOutcome(1));
    QVERIFY(!f.shown[0].ok);
    // The cause in plain words; the system's whole reason is in the details.
    QCOMPARE(f.shown[0].text, QString::fromUtf8("导出Excel失败：文件夹不存在"));
    QVERIFY2(f.shown[0].detail.contains("No such file or directory"),
             qPrintable(f.shown[0].detail));
    QVERIFY(!QFileInfo::exists(f.answer));
  }

  // A FIFO where the workbook would go, or a link to one: refused by name, the FIFO kept.
  void aSpecialFileIsNeverReplaced() {
    Fixture f;
    QVERIFY(f.Ready());
    f.page.InsertRecord({"00012345"});
    const QString fifo = f.dir.filePath("x");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = f.dir.filePath("link.xlsx");
    QVERIFY(QFile::link(fifo, link));
    std::size_t count = 0;
    for (const QString& target : {fifo, link}) {
      f.answer = target;
      f.PressExcel();
      QVERIFY(f.WaitForOutcome(++count));
      QVERIFY(!f.shown.back().ok);
      QCOMPARE(f.shown.back().text,
               QString::fromUtf8("导出Excel失败：目标是命名管道(FIFO)，不是普通文件，未覆盖"));
    }
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    // A FIFO is listed only with QDir::System.
    QCOMPARE(QDir(f.dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({"link.xlsx", "x"}));
  }

  // A workbook that cannot be written for want of room: the old one stays as it was, byte for
  // byte, and the message says why.
  void fullDiskKeepsTheOldWorkbook() {
    Fixture f;
    QVERIFY(f.Ready());
    f.page.InsertRecord({"00012345"});
    f.answer = f.dir.filePath("records.xlsx");
    f.PressExcel();
    QVERIFY(f.WaitForOutcome(1));
    QVERIFY(f.shown[0].ok);
    QFile file(f.answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A full disk: the process may write no file beyond a few bytes (any user can raise the
    // soft limit back afterwards; a write beyond it fails with EFBIG).
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
    f.page.InsertRecord({"00000007"});
    f.PressExcel();
    const bool done = f.WaitForOutcome(2);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldSignal);

    QVERIFY(done);
    QVERIFY(!f.shown[1].ok);
    QCOMPARE(f.shown[1].text, QString::fromUtf8("导出Excel失败：文件超出系统允许的大小"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"records.xlsx"}));
  }
};

TARNWICK_QTEST(ExcelButtonTest)
#include "excel_button_qtest.moc"
