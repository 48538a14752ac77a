/*
 * One filter object, parented to the window and so deleted with it, watches the window and its
 * present descendants for Return, Enter and Escape.
 */
#include "widgets/key_swallower.h"

#include <QKeyEvent>
#include <QWidget>

namespace tarnwick {

void KeySwallower::InstallOn(QWidget* window) {
  auto* swallower = new KeySwallower(window);
  window->installEventFilter(swallower);
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(swallower);
}

bool KeySwallower::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        event->accept();
        // An accepted ShortcutOverride goes on, and makes Qt deliver a KeyPress instead of firing
        // a shortcut; that KeyPress then stops here.
        return event->type() == QEvent::KeyPress;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarnwick
