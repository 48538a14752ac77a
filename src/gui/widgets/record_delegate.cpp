#include "widgets/record_delegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace tarnwick {

RecordDelegate::RecordDelegate(Qt::Alignment alignment, QObject* parent)
    : QAbstractItemDelegate(parent), alignment_(alignment | Qt::AlignVCenter) {}

int RecordDelegate::TextMargin(const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

void RecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  const bool selected = option.state & QStyle::State_Selected;
  if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

  QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  const int margin = TextMargin(option.widget);
  const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
  qreal width = TextWidth(text, option.font);
  // A pixel of room for kerning, which summed advances leave out.
  if (width + 1 > box.width()) {
    text = option.fontMetrics.elidedText(text, Qt::ElideRight, box.width());
    width = option.fontMetrics.horizontalAdvance(text);
  }
  qreal x = box.left();
  if (alignment_ & Qt::AlignHCenter) x += (box.width() - width) / 2;
  if (alignment_ & Qt::AlignRight) x = box.right() + 1 - width;
  const QFontMetrics& metrics = option.fontMetrics;
  const qreal baseline = box.top() + (box.height() - metrics.height()) / 2.0 + metrics.ascent();
  painter->setPen(
      option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QPointF(x, baseline), text);
}

qreal RecordDelegate::TextWidth(const QString& text, const QFont& font) const {
  if (font != measuredFont_) {
    measuredFont_ = font;
    advances_.clear();
  }
  qreal width = 0;
  for (const QChar c : text) {
    if (c.isSurrogate()) return QFontMetricsF(font).horizontalAdvance(text);
    auto it = advances_.constFind(c.unicode());
    if (it == advances_.constEnd()) {
      it = advances_.insert(c.unicode(), QFontMetricsF(font).horizontalAdvance(c));
    }
    width += *it;
  }
  return width;
}

QSize RecordDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  const int margin = TextMargin(option.widget);
  return {option.fontMetrics.horizontalAdvance(text) + 2 * margin,
          option.fontMetrics.height() + 2 * margin};
}

}  // namespace tarnwick
