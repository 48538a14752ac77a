#pragma once
// A record list's scroll bar. Every flush changes the list's range (and, scrolled away, its
// value), every layout sets the steps again, and every layout of the list raises both bars'
// containers, which repaints them whole; with thousands of rows the slider seldom moves by a
// pixel, yet drawing a bar costs as much as a page of rows. This bar repaints on a change of
// range, value or steps only when the slider moves, and keeps what it drew last as a pixmap,
// drawn again until anything else happens to the bar (while the mouse is on it or it is held,
// it draws as a plain bar does).
#include <QPixmap>
#include <QRect>
#include <QScrollBar>

namespace tarnwick {

class RecordScrollBar : public QScrollBar {
 public:
  explicit RecordScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What a change of range, value or steps can alter in the bar's look: where the slider is,
  // and whether the arrows at either end can still move it.
  struct Look {
    QRect slider;
    bool atMinimum = false;
    bool atMaximum = false;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;

  QPixmap drawn_;  // null: the next paint draws the bar afresh
  Look drawnLook_;
};

}  // namespace tarnwick
