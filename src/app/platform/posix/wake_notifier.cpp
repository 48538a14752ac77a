#include "wake_notifier.h"

#include <QSocketNotifier>

namespace tarnwick {

WakeNotifier::WakeNotifier(qintptr waitable, QObject* parent) : QObject(parent) {
  auto* notifier = new QSocketNotifier(waitable, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, &WakeNotifier::activated);
  watcher_ = notifier;
}

// Deleted before the owner closes the descriptor it watches.
WakeNotifier::~WakeNotifier() {
  delete watcher_;
}

}  // namespace tarnwick
