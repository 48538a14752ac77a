/*
 * Keeps the idle text and the latest error apart and shows the error, in red and clickable, while
 * there is one. Changes of text or width end in Elide(), which cuts the whole text to the present
 * width.
 */
#include "widgets/message_area.h"

#include <QMouseEvent>

namespace tarnwick {

MessageArea::MessageArea(QWidget* parent) : QLabel(parent) {
  setMinimumWidth(0);
  // Ignored keeps the text's own width out of the layout, so a long error cannot force the window
  // wider.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MessageArea::SetIdleText(const QString& text) {
  idle_ = text;
  Elide();
}

void MessageArea::ShowError(const QString& text) {
  // The log's own marker means nothing out of the log.
  error_ = text.startsWith(u'>') ? text.mid(1) : text;
  setStyleSheet("color: #d00000;");
  setCursor(Qt::PointingHandCursor);
  setToolTip(error_ + tr("\n(单击查看调试日志)"));
  Elide();
}

void MessageArea::Clear() {
  error_.clear();
  setStyleSheet({});
  unsetCursor();
  Elide();
}

void MessageArea::mouseReleaseEvent(QMouseEvent* event) {
  if (!error_.isEmpty() && event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

void MessageArea::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void MessageArea::Elide() {
  const QString whole = Whole();
  const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, qMax(width(), 1));
  setText(shown);
  // An error keeps the tooltip from ShowError(), which also holds the click hint.
  if (error_.isEmpty()) setToolTip(shown == whole ? QString() : whole);
}

}  // namespace tarnwick
