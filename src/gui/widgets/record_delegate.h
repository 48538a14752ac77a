#pragma once
// Draws a record list's cells: the selection background and the text in one drawText at a point,
// cut with an ellipsis when the column is too narrow. A list repaints many rows while reports
// stream in; the general item delegate's per-cell style round trip and text layout are most of
// that cost, so this one lays nothing out and measures a cell from cached character widths.
#include <QAbstractItemDelegate>
#include <QFont>
#include <QHash>

namespace tarnwick {

class RecordDelegate : public QAbstractItemDelegate {
  Q_OBJECT
 public:
  RecordDelegate(Qt::Alignment alignment, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Space left and right of a cell's text, as the general item delegate leaves it, so a column
  // fitted to a text keeps fitting.
  static int TextMargin(const QWidget* widget);

 private:
  // The width of `text` in `font`, summed from each character's advance; shaping a cell just to
  // learn whether it fits would cost as much as drawing it. Cells are digits, Latin letters
  // and a few dozen Chinese characters, so the cache stays small.
  qreal TextWidth(const QString& text, const QFont& font) const;

  Qt::Alignment alignment_;
  mutable QFont measuredFont_;
  mutable QHash<char16_t, qreal> advances_;
};

}  // namespace tarnwick
