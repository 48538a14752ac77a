#pragma once
// Brings the port's "device went away" news from the receive thread to the UI thread.
#include <QObject>

namespace tarnwick {

class SerialPort;

class PortWatch : public QObject {
  Q_OBJECT
 public:
  PortWatch(SerialPort& port, QObject* parent = nullptr);
  ~PortWatch() override;

 signals:
  // On the UI thread, after the port has reported that its device vanished.
  void vanished();

 private:
  SerialPort& port_;
};

}  // namespace tarnwick
