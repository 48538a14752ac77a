#pragma once
// Placing top-level windows in the working area of their screen.
class QWidget;

namespace tarnwick {

// Moves the window so that its frame is centred in the available area of its screen.
void CentreOnScreen(QWidget* window);

}  // namespace tarnwick
