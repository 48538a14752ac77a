/*
 * Writes a record list to a workbook while the window stays responsive. Export asks for the path,
 * takes a snapshot and starts a worker thread, which reports its progress through an atomic row
 * count. The outcome returns as a queued call to Finish on the exporter's own thread. Until Finish
 * joins the worker, Busy() stays true and holds off a second export.
 */
#include "widgets/record_exporter.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "export/record_snapshot.h"
#include "export/xlsx_export.h"
#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/export_progress.h"
#include "widgets/program_title.h"
#include "widgets/record_list_model.h"

namespace tarnwick {

namespace {

constexpr char kWorkbookFilters[] = "Workbooks files (*.xlsx);;All Files(*.*)";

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
      progress_(new ExportProgress(tr(kExportingText), page)) {}

RecordExporter::~RecordExporter() {
  // Destroying a std::thread that is still joinable ends the program, so this join is needed even
  // when the workbook is done but Finish has not run yet.
  if (worker_.joinable()) worker_.join();
}

void RecordExporter::Export() {
  if (Busy()) {
    progress_->Raise();
    return;
  }
  // An unset chooser counts as a cancelled dialog.
  const QString path = choosePath_ ? choosePath_(page_) : QString();
  if (path.isEmpty()) return;

  // The rows are taken after the dialog closes: reports that arrived meanwhile are included,
  // later ones are not.
  auto rows = std::make_shared<const RecordSnapshot>(records_.Snapshot());
  const std::size_t rowCount = rows->RowCount();
  // Reset before the progress dialog gets its callback, or it could show the last export's count.
  rowsWritten_ = 0;
  progress_->Start([this, rowCount] { return std::pair(rowsWritten_.load(), rowCount); });

  const std::string target = QFile::encodeName(path).toStdString();
  // The worker holds its own reference to the snapshot, so `cell` may capture `rows` by reference.
  worker_ = std::thread([this, rows, target] {
    const CellReader cell = [this, &rows](std::size_t row, std::size_t column) {
      // The count is the index of the row being read: 5 while row 5 is read. Relaxed order is
      // enough, as the number is only displayed.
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

void RecordExporter::Finish(bool ok, const QString& text, const QString& detail) {
  // Joining first makes Busy() false, so a slot on finished() can start the next export.
  if (worker_.joinable()) worker_.join();
  progress_->Stop();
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
