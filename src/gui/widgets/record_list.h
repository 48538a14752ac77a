#pragma once
// A record list (control 1010): a report-style list over a RecordListModel, with the context
// menu "清除记录". The page does not clear the list itself: like any command a page does not
// handle, the request goes up to the view, which clears the list of the visible page.
#include <QSet>
#include <QTableView>
#include <span>
#include <vector>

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
  void doItemsLayout() override;
  void paintEvent(QPaintEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The columns' widths; a column that names its widest text is at least as wide as that text
  // needs in the list's current font, and so is a column for every word it has shown.
  void SetColumnWidths();
  // Widens the columns whose words in rows `first` to `last` would not show whole: a state
  // such as "Humidity alarm" needs more room in English than its Chinese does.
  void FitWords(int first, int last);
  void FitText(int column, const QString& shown);
  // When the words of a column would run past the right edge of the view (a longer translation
  // behind the fixed widths of the columns before it), those columns give up what they have
  // beyond their heading and values, from the nearest on, so the words show without scrolling.
  void KeepWordsInSight();
  // The least a column needs: its heading, its widest text, the values of its newest rows.
  int LeastWidth(int column) const;
  int TextMargins() const;
  // The grid, where the view would draw it, in one colour: the view draws its lines with a pen
  // one pixel wide, which goes through the painter's stroker line by line, for a page of rows
  // at every flush; filled rectangles of the same pixels cost a fraction of that.
  void PaintGrid(const QRegion& region);

  RecordListModel* model_;
  QMenu* menu_;
  // By column, the words (as stored, in Chinese) it has been fitted to: a list measures each
  // word once, however many rows repeat it.
  std::vector<QSet<QString>> fittedWords_;
  // Set while rows go in: the layout they bring leaves the viewport as it is (the view repaints
  // only what the rows changed), and the scroll that keeps the rows in sight moves no pixels.
  bool layingOutInsert_ = false;
  bool keepingRowsInSight_ = false;
};

}  // namespace tarnwick
