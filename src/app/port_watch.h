#pragma once
// Brings the port's "device went away" (or "line stuck") news from the port's thread to the UI
// thread.
#include <QObject>

#include "link/serial_port.h"

namespace tarnwick {

class PortWatch : public QObject {
  Q_OBJECT
 public:
  PortWatch(SerialPort& port, QObject* parent = nullptr);
  ~PortWatch() override;

 signals:
  // On the UI thread, after the port has reported that it is no longer open, and why.
  void vanished(tarnwick::PortLoss why);

 private:
  SerialPort& port_;
};

}  // namespace tarnwick
