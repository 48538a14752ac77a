#include "widgets/record_exporter.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <string>
#include <vector>

#include "export/xlsx_export.h"
#include "widgets/program_title.h"
#include "widgets/record_list_model.h"

namespace tarnwick {

namespace {

constexpr char kWorkbookFilters[] = "Workbooks files (*.xlsx);;All Files(*.*)";

QString AskForWorkbook(QWidget* parent) {
  QFileDialog dialog(parent);
  ConfigureExcelDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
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
      showMessage_(ShowOutcome) {}

void RecordExporter::Export() {
  const QString path = choosePath_ ? choosePath_(page_) : QString();
  if (path.isEmpty()) return;

  // The rows are read after the dialog closes: reports that arrived meanwhile are included.
  const int columns = records_.columnCount();
  std::vector<std::string> headings;
  headings.reserve(static_cast<std::size_t>(columns));
  for (int k = 0; k < columns; ++k) {
    headings.push_back(
        records_.headerData(k, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  }
  std::string cell;
  const ExportResult result =
      ExportRecordRows(QFile::encodeName(path).toStdString(), kDefaultSheetName, headings,
                       static_cast<std::size_t>(records_.rowCount()),
                       [this, &cell](std::size_t row, std::size_t column) -> std::string_view {
                         cell = records_.Row(static_cast<int>(row))[column].toStdString();
                         return cell;
                       });

  if (!showMessage_) return;
  if (result.ok()) {
    showMessage_(page_, true,
                 QString::fromUtf8(kExportSucceededText.data(),
                                   static_cast<qsizetype>(kExportSucceededText.size())),
                 QString());
    return;
  }
  showMessage_(page_, false, QString::fromStdString(ExportFailedMessage(result.error())),
               QString::fromStdString(result.error().reason));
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
