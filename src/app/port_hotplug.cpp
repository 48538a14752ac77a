#include "port_hotplug.h"

#include "wake_notifier.h"

namespace tarnwick {

PortHotplug::PortHotplug(std::unique_ptr<HotplugSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
  if (!source_ || source_->Fd() < 0) {
    source_.reset();
    return;
  }
  notifier_ = new WakeNotifier(source_->Fd(), this);
  connect(notifier_, &WakeNotifier::activated, this, &PortHotplug::Drain);
}

PortHotplug::~PortHotplug() {
  delete notifier_;  // before the source closes the descriptor it watches
}

void PortHotplug::Drain() {
  bool any = false;
  // A burst (a hub with four adapters) makes one refresh, not four.
  for (int i = 0; i < 256; ++i) {
    const auto event = source_->Next();
    if (!event) break;
    any = any || event->action != HotplugEvent::Action::Change;
  }
  if (any) emit changed();
}

}  // namespace tarnwick
