#pragma once
// Placing top-level windows in the working area of their screen. The window manager's frame
// (title bar and borders) counts: the whole window, frame included, must fit the area.
#include <QMargins>
#include <QRect>

class QWidget;

namespace tarnwick {

// The client rectangle of a window `width` pixels wide whose frame (`frame`: the frame's
// thickness on each side) fills the height of `area` and is centred in it across.
QRect FitFrameInArea(const QRect& area, const QMargins& frame, int width);

// The frame around `window` as the window manager drew it; before the window is shown (or
// without a frame yet) an estimate: a title bar of the style's height, no borders.
QMargins FrameMarginsOf(const QWidget* window);

// Gives the window a fixed width and the height that lets its whole frame fill the available
// height of its screen, centred across; and does so again whenever the window manager's
// frame turns out different from the one it was fitted for (it is known only after showing).
void FitToScreen(QWidget* window, int width);

// Moves the window so that its frame is centred in the available area of its screen.
void CentreOnScreen(QWidget* window);

// `wanted` moved as little as needed, and made smaller where it is larger than `area`, so that
// it lies wholly within `area`.
QRect KeepInArea(const QRect& wanted, const QRect& area);

// Gives `window` the client rectangle `wanted`, or the nearest one whose whole frame lies in the
// available area of `screenOf`'s screen (the window's own screen when none is given).
void PlaceOnScreen(QWidget* window, const QRect& wanted, const QWidget* screenOf = nullptr);

}  // namespace tarnwick
