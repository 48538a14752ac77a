#include "widgets/record_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>

#include "protocol/control_ids.h"

namespace tarnwick {

RecordList::RecordList(std::span<const RecordColumn> columns, Qt::Alignment alignment,
                       QWidget* parent)
    : QTableView(parent), model_(new RecordListModel(columns, alignment, this)) {
  setObjectName(QString::number(kRecordListId));
  setModel(model_);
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
  QAction* clear = menu_->addAction(QString::fromUtf8(kClearRecordsText));
  clear->setObjectName("clearRecords");
  connect(clear, &QAction::triggered, this, &RecordList::clearRecordsRequested);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(viewport()->mapToGlobal(pos)); });
}

void RecordList::SetColumnWidths() {
  // Text margins of a cell as the item delegate draws it, the grid line, and a little air so
  // the last digit does not touch the line.
  constexpr int kAir = 4;
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                      (showGrid() ? 1 : 0) + kAir;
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

}  // namespace tarnwick
