#pragma once
// Enter and Escape must not close or "click" a popup page: the key-down is eaten before the
// focused control or the dialog sees it. Other keys pass unchanged.
#include <QObject>

class QWidget;

namespace tarnwick {

class KeySwallower : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Watches the window and every widget it holds at the time of the call.
  static void InstallOn(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarnwick
