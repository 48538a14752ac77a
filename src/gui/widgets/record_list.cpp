#include "widgets/record_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "protocol/control_ids.h"
#include "widgets/core_text.h"
#include "widgets/record_delegate.h"
#include "widgets/record_scroll_bar.h"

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
  setGridStyle(Qt::NoPen);  // the cells keep the grid's room; PaintGrid draws it
  setWordWrap(false);
  setMouseTracking(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(false);
  setVerticalScrollBar(new RecordScrollBar(Qt::Vertical));
  setHorizontalScrollBar(new RecordScrollBar(Qt::Horizontal));
  // What the item view connects to the bars it was built with.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          &RecordList::verticalScrollbarAction);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          &RecordList::verticalScrollbarValueChanged);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          &RecordList::horizontalScrollbarAction);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          &RecordList::horizontalScrollbarValueChanged);
  SetColumnWidths();

  menu_ = new QMenu(this);
  QAction* clear = menu_->addAction(tr(kClearRecordsText));
  clear->setObjectName("clearRecords");
  connect(clear, &QAction::triggered, this, &RecordList::clearRecordsRequested);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menu_->popup(viewport()->mapToGlobal(pos)); });

  // A flush repaints only what its rows change (see rowsInserted); a layout still due from
  // earlier (a clear, say) repaints everything first, as it would have without the rows.
  connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this] { executeDelayedItemsLayout(); });
}

int RecordList::TextMargins() const {
  // Text margins of a cell as the delegate draws it, the grid line, and a little air so the
  // last letter does not touch the line.
  constexpr int kAir = 4;
  return 2 * RecordDelegate::TextMargin(this) + (showGrid() ? 1 : 0) + kAir;
}

void RecordList::SetColumnWidths() {
  const int margins = TextMargins();
  fittedWords_.resize(static_cast<std::size_t>(model_->columnCount()));
  for (int c = 0; c < model_->columnCount(); ++c) {
    int width = model_->ColumnWidth(c);
    if (const char* widest = model_->WidestText(c)) {
      width = qMax(width, fontMetrics().horizontalAdvance(QString::fromUtf8(widest)) + margins);
    }
    setColumnWidth(c, width);
    for (const QString& word : fittedWords_[static_cast<std::size_t>(c)]) {
      FitText(c, CoreText(word.toStdString()));
    }
  }
  KeepWordsInSight();
}

void RecordList::FitText(int column, const QString& shown) {
  const int needed = fontMetrics().horizontalAdvance(shown) + TextMargins();
  if (needed > columnWidth(column)) setColumnWidth(column, needed);
}

void RecordList::FitWords(int first, int last) {
  bool fitted = false;
  for (int c = 0; c < model_->columnCount(); ++c) {
    QSet<QString>& words = fittedWords_[static_cast<std::size_t>(c)];
    for (int r = first; r <= last; ++r) {
      if (!model_->IsWords(r, c)) continue;
      const QString word = model_->Cell(r, c);
      if (words.contains(word)) continue;
      words.insert(word);
      FitText(c, model_->data(model_->index(r, c), Qt::DisplayRole).toString());
      fitted = true;
    }
  }
  if (fitted) KeepWordsInSight();
}

int RecordList::LeastWidth(int column) const {
  // Values of later rows may be a sign and a digit longer than the ones at hand.
  constexpr int kNewestRows = 200;
  const QFontMetrics metrics = fontMetrics();
  int text = metrics.horizontalAdvance(QStringLiteral("-0"));
  if (const char* widest = model_->WidestText(column)) {
    text = qMax(text, metrics.horizontalAdvance(QString::fromUtf8(widest)));
  }
  for (int r = 0; r < qMin(kNewestRows, model_->rowCount()); ++r) {
    text = qMax(text, metrics.horizontalAdvance(model_->index(r, column).data().toString()) +
                          metrics.horizontalAdvance(QStringLiteral("-0")));
  }
  const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int headingMargins =
      2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
  return qMax(text + TextMargins(),
              horizontalHeader()->fontMetrics().horizontalAdvance(heading) + headingMargins);
}

void RecordList::KeepWordsInSight() {
  // A list out of sight has no view width to go by yet; it is fitted when it shows.
  if (!isVisible()) return;
  const int room = viewport()->width();
  QHeaderView* header = horizontalHeader();
  // The rightmost column on show that holds words, and where its widest word ends.
  int wordsColumn = -1;
  int end = 0;
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QSet<QString>& words = fittedWords_[static_cast<std::size_t>(c)];
    if (words.isEmpty() || header->isSectionHidden(c)) continue;
    int needed = 0;
    for (const QString& word : words) {
      needed = qMax(needed, fontMetrics().horizontalAdvance(CoreText(word.toStdString())));
    }
    const int wordEnd = header->sectionPosition(c) + needed + TextMargins();
    if (wordsColumn < 0 || header->visualIndex(c) > header->visualIndex(wordsColumn)) {
      wordsColumn = c;
      end = wordEnd;
    }
  }
  if (wordsColumn < 0 || end <= room) return;
  int excess = end - room;
  for (int v = header->visualIndex(wordsColumn) - 1; v >= 0 && excess > 0; --v) {
    const int c = header->logicalIndex(v);
    const int spare = columnWidth(c) - LeastWidth(c);
    if (spare <= 0) continue;
    const int take = qMin(spare, excess);
    setColumnWidth(c, columnWidth(c) - take);
    excess -= take;
  }
}

void RecordList::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  KeepWordsInSight();
}

void RecordList::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  KeepWordsInSight();
}

void RecordList::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // The page sets its font after building the list.
  if (event->type() == QEvent::FontChange) SetColumnWidths();
}

void RecordList::doItemsLayout() {
  if (!layingOutInsert_) {
    QTableView::doItemsLayout();
    return;
  }
  // The base class would repaint the whole viewport here.
  updateGeometries();
}

void RecordList::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  PaintGrid(event->region());
}

void RecordList::PaintGrid(const QRegion& region) {
  QHeaderView* rows = verticalHeader();
  QHeaderView* columns = horizontalHeader();
  // Where the view would draw lines: within the rows and columns there are, in what is repainted.
  const QRect area = region.boundingRect();
  const int top = area.top();
  const int bottom = qMin(area.bottom(), rows->length() - rows->offset() - 1);
  const int tableWidth = columns->length() - columns->offset();
  const int left =
      isRightToLeft() ? qMax(area.left(), viewport()->width() - tableWidth) : area.left();
  const int right = isRightToLeft() ? area.right() : qMin(area.right(), tableWidth - 1);
  if (model_->rowCount() == 0 || bottom < top || right < left) return;

  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QColor color = QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  QPainter painter(viewport());
  const int lastRow = rowAt(bottom) < 0 ? model_->rowCount() - 1 : rowAt(bottom);
  for (int row = qMax(rowAt(top), 0); row <= lastRow; ++row) {
    if (isRowHidden(row)) continue;
    const int y = rowViewportPosition(row) + rowHeight(row) - 1;
    painter.fillRect(QRect(left, y, right - left + 1, 1), color);
  }
  for (int visual = 0; visual < columns->count(); ++visual) {
    const int column = columns->logicalIndex(visual);
    if (columns->isSectionHidden(column)) continue;
    const int start = columnViewportPosition(column);
    const int x = isRightToLeft() ? start : start + columnWidth(column) - 1;
    if (x < left || x > right) continue;
    painter.fillRect(QRect(x, top, 1, bottom - top + 1), color);
  }
}

void RecordList::rowsInserted(const QModelIndex& parent, int start, int end) {
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  QTableView::rowsInserted(parent, start, end);
  if (parent.isValid()) return;
  FitWords(start, end);
  // Lay out now, once for the whole flush: the scroll range counts the new rows. A layout that
  // was due before the insert has already run (see the constructor), so none is skipped here.
  layingOutInsert_ = true;
  executeDelayedItemsLayout();
  layingOutInsert_ = false;
  const int height = verticalHeader()->sectionPosition(end) + rowHeight(end) -
                     verticalHeader()->sectionPosition(start);
  // At the top the newest rows come into sight and push the others down: the pixels move and
  // only the new rows are painted.
  if (before == bar->minimum()) {
    viewport()->scroll(0, height);
    return;
  }
  // Further down the view follows the rows it shows: nothing in sight changes.
  const int target = before + (verticalScrollMode() == ScrollPerItem ? end - start + 1 : height);
  keepingRowsInSight_ = true;
  bar->setValue(target);
  keepingRowsInSight_ = false;
  if (bar->value() != target) viewport()->update();  // the range could not follow
}

void RecordList::scrollContentsBy(int dx, int dy) {
  if (!keepingRowsInSight_ || dx != 0) {
    QTableView::scrollContentsBy(dx, dy);
    return;
  }
  // The rows moved down in the list by as much as the scroll bar did: only the rows' positions
  // change, not what the viewport shows.
  const QScrollBar* bar = verticalScrollBar();
  QHeaderView* rows = verticalHeader();
  if (verticalScrollMode() == ScrollPerPixel) {
    rows->setOffset(bar->value());
  } else if (bar->maximum() > 0 && bar->value() == bar->maximum()) {
    rows->setOffsetToLastSection();
  } else {
    rows->setOffsetToSectionPosition(bar->value());
  }
}

}  // namespace tarnwick
