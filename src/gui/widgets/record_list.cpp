#include "widgets/record_list.h"

#include <QHeaderView>
#include <QMenu>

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
  for (int c = 0; c < model_->columnCount(); ++c) setColumnWidth(c, model_->ColumnWidth(c));

  menu_ = new QMenu(this);
  QAction* clear = menu_->addAction(QString::fromUtf8(kClearRecordsText));
  clear->setObjectName("clearRecords");
  connect(clear, &QAction::triggered, this, &RecordList::clearRecordsRequested);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(viewport()->mapToGlobal(pos)); });
}

}  // namespace tarnwick
