#include "widgets/error_strip.h"

#include <QMouseEvent>

namespace tarnwick {

ErrorStrip::ErrorStrip(QWidget* parent) : QLabel(parent) {
  setObjectName("errorStrip");
  setStyleSheet("color: #d00000;");
  setCursor(Qt::PointingHandCursor);
  // Long texts are elided to the room there is; the whole text stays in the tooltip.
  setMinimumWidth(0);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  hide();
}

void ErrorStrip::ShowError(const QString& text) {
  // The log's own marker means nothing out of the log.
  error_ = text.startsWith(u'>') ? text.mid(1) : text;
  setToolTip(error_ + tr("\n(单击查看调试日志)"));
  Elide();
  show();
}

void ErrorStrip::Clear() {
  error_.clear();
  setToolTip({});
  clear();
  hide();
}

void ErrorStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

void ErrorStrip::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ErrorStrip::Elide() {
  setText(fontMetrics().elidedText(error_, Qt::ElideRight, qMax(width(), 1)));
}

}  // namespace tarnwick
