#pragma once
// The temperature/humidity page's "Excel": asks where to save, writes the page's record list to
// a workbook (headings in row 1, the newest report in row 2, sheet "Sheet1") and tells the user
// how it went. The save dialog and the message box are replaceable for tests.
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QFileDialog;
class QWidget;

namespace tarnwick {

class RecordListModel;

// The chosen file's full path, or an empty string when the user cancels.
using ExcelPathChooser = std::function<QString(QWidget* parent)>;
// The outcome: whether the workbook was written, the text the user must see (on failure with its
// cause in plain words), and the whole reason of a failure for the details (empty on success).
using ExcelMessageSink =
    std::function<void(QWidget* parent, bool ok, const QString& text, const QString& detail)>;

class RecordExporter : public QObject {
  Q_OBJECT
 public:
  // `records` must outlive the exporter; `page` parents the dialogs.
  RecordExporter(const RecordListModel& records, QWidget* page);

  void SetPathChooser(ExcelPathChooser chooser) { choosePath_ = std::move(chooser); }
  void SetMessageSink(ExcelMessageSink sink) { showMessage_ = std::move(sink); }

  // A cancelled save dialog writes nothing and says nothing.
  void Export();

 private:
  const RecordListModel& records_;
  QWidget* page_;
  ExcelPathChooser choosePath_;
  ExcelMessageSink showMessage_;
};

// How the save dialog is set up: ".xlsx" added to a name typed without one, workbooks first.
void ConfigureExcelDialog(QFileDialog& dialog);

}  // namespace tarnwick
