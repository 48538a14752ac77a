#pragma once
// Tells the event loop when one of the system's waitables is signalled: a descriptor that
// becomes readable on POSIX, an event object set on Windows (Qt watches the two with different
// classes). The core's doorbell and hot-plug sources hand out such a waitable as their Fd().
#include <QObject>

namespace tarnwick {

class WakeNotifier : public QObject {
  Q_OBJECT
 public:
  WakeNotifier(qintptr waitable, QObject* parent);
  ~WakeNotifier() override;

 signals:
  void activated();

 private:
  QObject* watcher_ = nullptr;
};

}  // namespace tarnwick
