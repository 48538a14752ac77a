#include "wake_notifier.h"

#include <QWinEventNotifier>

#include <windows.h>

namespace tarnwick {

// The core keeps an event handle's value in its Fd() (Windows keeps them within 32 bits).
WakeNotifier::WakeNotifier(qintptr waitable, QObject* parent) : QObject(parent) {
  auto* notifier = new QWinEventNotifier(LongToHandle(static_cast<LONG>(waitable)), this);
  connect(notifier, &QWinEventNotifier::activated, this, &WakeNotifier::activated);
  watcher_ = notifier;
}

WakeNotifier::~WakeNotifier() {
  delete watcher_;
}

}  // namespace tarnwick
