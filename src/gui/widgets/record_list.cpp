#include "widgets/record_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include "pages/control_ids.h"
#include "widgets/record_delegate.h"

namespace tarnwick {

RecordList::RecordList(std::span<const RecordColumn> columns, Qt::Alignment alignment,
                       QWidget* parent)
    : QTableView(parent), model_(new RecordListModel(columns, alignment, this)) {
  setObjectName(QString::number(kRecordListId));
  setModel(model_);
  setItemDelegate(new RecordDelegate(alignment, this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setMouseTracking(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(false);
  SetColumnWidths();

  menu_ = new QMenu(this);
  QAction* clear = menu_->addAction(tr(kClearRecordsText));
  clear->setObjectName("clearRecords");
  connect(clear, &QAction::triggered, this, &RecordList::clearRecordsRequested);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(viewport()->mapToGlobal(pos)); });
}

void RecordList::SetColumnWidths() {
  // Text margins of a cell as the delegate draws it, the grid line, and a little air so the
  // last digit does not touch the line.
  constexpr int kAir = 4;
  const int margins = 2 * RecordDelegate::TextMargin(this) + (showGrid() ? 1 : 0) + kAir;
  for (int c = 0; c < model_->columnCount(); ++c) {
    int width = model_->ColumnWidth(c);
    if (const char* widest = model_->WidestText(c)) {
      width = qMax(width, fontMetrics().horizontalAdvance(QString::fromUtf8(widest)) + margins);
    }
    setColumnWidth(c, width);
  }
}

void RecordList::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // The page sets its font after building the list.
  if (event->type() == QEvent::FontChange) SetColumnWidths();
}

void RecordList::rowsInserted(const QModelIndex& parent, int start, int end) {
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  QTableView::rowsInserted(parent, start, end);
  // At the top the newest row stays in sight; further down the view follows the rows it shows.
  if (parent.isValid() || before == bar->minimum()) return;
  updateGeometries();  // the scroll range must already count the new rows
  const int rows = end - start + 1;
  bar->setValue(before + (verticalScrollMode() == ScrollPerItem ? rows : rows * rowHeight(0)));
}

}  // namespace tarnwick
