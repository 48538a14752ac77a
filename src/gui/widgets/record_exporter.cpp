#include "widgets/record_exporter.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "export/record_snapshot.h"
#include "export/xlsx_export.h"
#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/program_title.h"
#include "widgets/record_list_model.h"

namespace tarnwick {

namespace {

constexpr char kWorkbookFilters[] = "Workbooks files (*.xlsx);;All Files(*.*)";

// Short exports finish before a progress dialog would only flash.
constexpr int kProgressDelayMs = 300;
constexpr int kProgressStepMs = 100;

QString AskForWorkbook(QWidget* parent) {
  QFileDialog dialog(parent);
  ConfigureExcelDialog(dialog);
  return DialogFolder(Setting::WorkbookFolder).Exec(dialog);
}

void ShowOutcome(QWidget* parent, bool ok, const QString& text, const QString& detail) {
  QMessageBox box(ok ? QMessageBox::Information : QMessageBox::Warning,
                  QString::fromUtf8(kProgramTitle), text, QMessageBox::Ok, parent);
  box.setDetailedText(detail);
  box.exec();
}

}  // namespace

RecordExporter::RecordExporter(const RecordListModel& records, QWidget* page)
    : QObject(page),
      records_(records),
      page_(page),
      choosePath_(AskForWorkbook),
      showMessage_(ShowOutcome),
      progressTimer_(new QTimer(this)) {
  progressTimer_->setInterval(kProgressStepMs);
  connect(progressTimer_, &QTimer::timeout, this, [this] {
    if (progress_) progress_->setValue(static_cast<int>(rowsWritten_.load()));
  });
}

RecordExporter::~RecordExporter() {
  if (worker_.joinable()) worker_.join();
}

void RecordExporter::Export() {
  if (Busy()) {
    if (progress_) {
      progress_->show();
      progress_->raise();
    }
    return;
  }
  const QString path = choosePath_ ? choosePath_(page_) : QString();
  if (path.isEmpty()) return;

  // The rows are taken after the dialog closes: reports that arrived meanwhile are included,
  // later ones are not.
  auto rows = std::make_shared<const RecordSnapshot>(records_.Snapshot());
  rowsToWrite_ = rows->RowCount();
  rowsWritten_ = 0;
  ShowProgress();

  const std::string target = QFile::encodeName(path).toStdString();
  worker_ = std::thread([this, rows, target] {
    const CellReader cell = [this, &rows](std::size_t row, std::size_t column) {
      if (column == 0) rowsWritten_.store(row, std::memory_order_relaxed);
      return rows->Cell(row, column);
    };
    const ExportResult result =
        ExportRecordRows(target, kDefaultSheetName, rows->Headings(), rows->RowCount(), cell);
    const bool ok = result.ok();
    const QString text = ok ? CoreText(std::string(kExportSucceededText))
                            : CoreText(ExportFailedMessage(result.error()));
    const QString detail = ok ? QString() : QString::fromStdString(result.error().reason);
    // The destructor joins this thread, so the exporter is alive here; a queued call to an
    // exporter that goes before the event loop runs it is dropped with it.
    QMetaObject::invokeMethod(
        this, [this, ok, text, detail] { Finish(ok, text, detail); }, Qt::QueuedConnection);
  });
}

void RecordExporter::ShowProgress() {
  if (!progress_) {
    // No cancel button: stopping half way would only leave the old workbook, and the rows are
    // a snapshot, so nothing is gained by it.
    progress_ = new QProgressDialog(tr(kExportingText), QString(), 0, 1, page_);
    progress_->setWindowTitle(QString::fromUtf8(kProgramTitle));
    progress_->setMinimumDuration(kProgressDelayMs);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  // One step more than the rows: the last one is closing and checking the file.
  progress_->setRange(0, static_cast<int>(std::min<std::size_t>(rowsToWrite_ + 1, INT_MAX)));
  progress_->setValue(0);
  progressTimer_->start();
}

void RecordExporter::Finish(bool ok, const QString& text, const QString& detail) {
  if (worker_.joinable()) worker_.join();
  progressTimer_->stop();
  if (progress_) {
    // A dialog that has not shown yet would show itself later from its own timer, at 100 %,
    // and stay: each export gets a new one and this one goes.
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
  }
  if (showMessage_) showMessage_(page_, ok, text, detail);
  emit finished(ok);
}

void ConfigureExcelDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("xlsx"));
  dialog.setNameFilter(QString::fromUtf8(kWorkbookFilters));
  // An existing workbook is replaced only after the user has said so.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
}

}  // namespace tarnwick
