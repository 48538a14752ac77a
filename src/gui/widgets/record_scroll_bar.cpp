#include "widgets/record_scroll_bar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace tarnwick {

RecordScrollBar::RecordScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
  // Opaque: its repaints do not repaint the list's frame behind it.
  setAutoFillBackground(true);
}

RecordScrollBar::Look RecordScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

bool RecordScrollBar::event(QEvent* event) {
  // Hover, presses, the auto-repeat timer, size, palette, style, focus, activation: anything
  // but a paint may change how the bar looks.
  if (event->type() != QEvent::Paint) drawn_ = QPixmap();
  return QScrollBar::event(event);
}

void RecordScrollBar::sliderChange(SliderChange change) {
  if (change != SliderOrientationChange && !drawn_.isNull() && CurrentLook() == drawnLook_) {
    return;
  }
  drawn_ = QPixmap();
  QScrollBar::sliderChange(change);
}

void RecordScrollBar::paintEvent(QPaintEvent* event) {
  // Under the mouse or held, parts of the bar are lit or sunk as only the base class knows.
  if (underMouse() || isSliderDown() || repeatAction() != SliderNoAction) {
    drawn_ = QPixmap();
    QScrollBar::paintEvent(event);
    return;
  }
  if (drawn_.isNull()) {
    // What the base class draws with nothing lit or sunk, on the bar's background.
    const qreal ratio = devicePixelRatioF();
    drawn_ = QPixmap(size() * ratio);
    drawn_.setDevicePixelRatio(ratio);
    QPainter painter(&drawn_);
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    drawnLook_ = CurrentLook();
  }
  QPainter(this).drawPixmap(0, 0, drawn_);
}

}  // namespace tarnwick
