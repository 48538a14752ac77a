#pragma once
// The temperature/humidity page's "Excel": asks where to save, writes the page's record list to
// a workbook (headings in row 1, the newest report in row 2, sheet "Sheet1") and tells the user
// how it went. The save dialog and the message box are replaceable for tests.
//
// The workbook is written on a worker thread from a snapshot of the rows taken when the save
// dialog closes, with a progress dialog meanwhile: the window keeps receiving, listing and
// acknowledging reports while a long list is written.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

class QFileDialog;
class QWidget;

namespace tarnwick {

class ExportProgress;
class RecordListModel;

// The chosen file's full path, or an empty string when the user cancels.
using ExcelPathChooser = std::function<QString(QWidget* parent)>;
// The outcome: whether the workbook was written, the text the user must see (on failure with its
// cause in plain words), and the whole reason of a failure for the details (empty on success).
using ExcelMessageSink =
    std::function<void(QWidget* parent, bool ok, const QString& text, const QString& detail)>;

inline constexpr char kExportingText[] =
    QT_TRANSLATE_NOOP("tarnwick::RecordExporter", "正在导出Excel...");

class RecordExporter : public QObject {
  Q_OBJECT
 public:
  // `records` must outlive the exporter; `page` parents the dialogs.
  RecordExporter(const RecordListModel& records, QWidget* page);
  // Waits for a workbook being written: a half-written temporary file is never left behind.
  ~RecordExporter() override;

  void SetPathChooser(ExcelPathChooser chooser) { choosePath_ = std::move(chooser); }
  void SetMessageSink(ExcelMessageSink sink) { showMessage_ = std::move(sink); }

  // A cancelled save dialog writes nothing and says nothing. While a workbook is being
  // written, another request only brings its progress dialog to the front.
  void Export();
  bool Busy() const { return worker_.joinable(); }

 signals:
  // After the outcome has been shown.
  void finished(bool ok);

 private:
  void Finish(bool ok, const QString& text, const QString& detail);

  const RecordListModel& records_;
  QWidget* page_;
  ExcelPathChooser choosePath_;
  ExcelMessageSink showMessage_;
  std::thread worker_;
  std::atomic<std::size_t> rowsWritten_{0};
  ExportProgress* progress_;
};

// How the save dialog is set up: ".xlsx" added to a name typed without one, workbooks first.
void ConfigureExcelDialog(QFileDialog& dialog);

}  // namespace tarnwick
