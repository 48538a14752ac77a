/*
 * Places windows so that their whole outer frame, not just the client area, lies on the screen. Qt
 * sizes a window by its client area but moves it by its frame's corner, so the functions convert
 * between the two with the margins from FrameMarginsOf. Before a window is shown those margins are
 * an estimate, so ScreenFitter stays with its window and refits it when they change.
 */
#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace tarnwick {
namespace {

QScreen* ScreenOf(const QWidget* window) {
  return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Refits its window when the frame it was fitted for changes: the window manager adds its
// frame after the window is shown, and may change it later (another theme, a new screen).
class ScreenFitter : public QObject {
 public:
  // As a child of the window the fitter is deleted with it, so FitToScreen need not keep the
  // pointer.
  ScreenFitter(QWidget* window, int width) : QObject(window), window_(window), width_(width) {
    window->installEventFilter(this);
  }

  void Fit() {
    QScreen* screen = ScreenOf(window_);
    if (!screen || fitting_) return;
    // setFixedSize() and move() send Resize and Move events straight back to the filter; the flag
    // stops them from starting another fit.
    fitting_ = true;
    fittedFor_ = FrameMarginsOf(window_);
    const QRect client = FitFrameInArea(screen->availableGeometry(), fittedFor_, width_);
    window_->setFixedSize(client.size());
    // move() places the frame's corner.
    window_->move(client.left() - fittedFor_.left(), client.top() - fittedFor_.top());
    fitting_ = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
        // Only a changed frame leads to a refit, so a window dragged with the same frame stays
        // where it is put.
        if (watched == window_ && !fitting_ && FrameMarginsOf(window_) != fittedFor_) Fit();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* window_;
  int width_;
  QMargins fittedFor_;
  bool fitting_ = false;
};

}  // namespace

// For an area of 1920 x 1040 at 0,0, margins of 8 left, right and bottom and 30 on top, and width
// 600, the frame is 616 wide and starts at 652; the client is 600 x 1002 at 660,30.
QRect FitFrameInArea(const QRect& area, const QMargins& frame, int width) {
  const int frameWidth = width + frame.left() + frame.right();
  const int frameLeft = area.x() + qMax(0, (area.width() - frameWidth) / 2);
  const int height = qMax(0, area.height() - frame.top() - frame.bottom());
  return {frameLeft + frame.left(), area.y() + frame.top(), width, height};
}

QMargins FrameMarginsOf(const QWidget* window) {
  if (window->isVisible()) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // QRect's right() and bottom() are one less than left + width and top + height, but on both
    // rectangles, so the differences are exact.
    const QMargins drawn(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!drawn.isNull()) return drawn;
  }
  return {0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0, 0};
}

void FitToScreen(QWidget* window, int width) {
  (new ScreenFitter(window, width))->Fit();
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize frame = window->frameGeometry().size();
  // Only the top is held inside the area, which keeps the title bar in reach: a frame 800 high in
  // an area of 700 starts at 0, not -50.
  window->move(area.x() + (area.width() - frame.width()) / 2,
               area.y() + qMax(0, (area.height() - frame.height()) / 2));
}

// Shrinks first, then shifts, so the upper bounds never fall below the lower ones. In a 1280 x 720
// area at 0,0, a wanted 920 x 440 at 1000,500 keeps its size and moves to 360,280.
QRect KeepInArea(const QRect& wanted, const QRect& area) {
  const int width = qMin(wanted.width(), area.width());
  const int height = qMin(wanted.height(), area.height());
  const int left = qBound(area.left(), wanted.left(), area.left() + area.width() - width);
  const int top = qBound(area.top(), wanted.top(), area.top() + area.height() - height);
  return {left, top, width, height};
}

// `wanted` is the client area; it is grown by the frame, kept on the screen of `screenOf` (or the
// window's own if null), and shrunk back for resize().
void PlaceOnScreen(QWidget* window, const QRect& wanted, const QWidget* screenOf) {
  const QMargins frame = FrameMarginsOf(window);
  QRect outer = wanted.marginsAdded(frame);
  if (QScreen* screen = ScreenOf(screenOf ? screenOf : window)) {
    outer = KeepInArea(outer, screen->availableGeometry());
  }
  const QRect client = outer.marginsRemoved(frame);
  window->resize(client.size());
  // move() places the frame's corner.
  window->move(outer.topLeft());
}

}  // namespace tarnwick
