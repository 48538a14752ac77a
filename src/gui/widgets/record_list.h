#pragma once
// A record list (control 1010): a report-style list over a RecordListModel, with the context
// menu "清除记录". The page does not clear the list itself: like any command a page does not
// handle, the request goes up to the view, which clears the list of the visible page.
#include <QTableView>
#include <span>

#include "widgets/record_list_model.h"

class QMenu;

namespace tarnwick {

inline constexpr char kClearRecordsText[] = QT_TRANSLATE_NOOP("tarnwick::RecordList", "清除记录");
// %1 the rows a list keeps.
inline constexpr char kOldestRecordsDroppedText[] = QT_TRANSLATE_NOOP(
    "tarnwick::RecordList", ">记录列表只保留最新的%1条,更早的记录已移出列表(日志文件中仍有)");

class RecordList : public QTableView {
  Q_OBJECT
 public:
  RecordList(std::span<const RecordColumn> columns, Qt::Alignment alignment,
             QWidget* parent = nullptr);

  RecordListModel& Model() const { return *model_; }
  QMenu* ContextMenu() const { return menu_; }

 signals:
  void clearRecordsRequested();

 protected:
  void changeEvent(QEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 private:
  // The columns' widths; a column that names its widest text is at least as wide as that text
  // needs in the list's current font.
  void SetColumnWidths();

  RecordListModel* model_;
  QMenu* menu_;
};

}  // namespace tarnwick
