#pragma once
// Brings plug and unplug news for serial devices to the UI thread: a notifier on the
// source's waitable, so nothing polls. Without a source (no udev here) it stays silent.
#include <QObject>
#include <memory>

#include "ports/hotplug_source.h"

namespace tarnwick {

class WakeNotifier;

class PortHotplug : public QObject {
  Q_OBJECT
 public:
  explicit PortHotplug(std::unique_ptr<HotplugSource> source, QObject* parent = nullptr);
  ~PortHotplug() override;

  bool Active() const { return source_ != nullptr; }

 signals:
  // A serial device came or went (once for everything that was waiting).
  void changed();

 private:
  void Drain();

  std::unique_ptr<HotplugSource> source_;
  WakeNotifier* notifier_ = nullptr;
};

}  // namespace tarnwick
