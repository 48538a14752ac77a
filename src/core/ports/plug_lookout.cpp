// The lookout's part that is the same on every system; its thread and wake-up are the platform's.
#include "ports/plug_lookout.h"

namespace tarnwick {

void PlugLookout::LookAgainIn(Ms delay) {
  {
    std::lock_guard lock(lock_);
    const auto at = Clock::now() + delay;
    if (!again_ || at < *again_) again_ = at;
  }
  Wake();
}

bool PlugLookout::DrainSource() {
  bool any = false;
  // A burst (a hub with four adapters) makes one look, not four.
  for (int i = 0; i < 256; ++i) {
    const auto event = source_->Next();
    if (!event) break;
    any = any || event->action != HotplugEvent::Action::Change;
  }
  return any;
}

}  // namespace tarnwick
