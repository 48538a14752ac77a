#include "port_watch.h"

#include <QCoreApplication>
#include <QPointer>

#include "link/serial_port.h"

namespace tarnwick {

PortWatch::PortWatch(SerialPort& port, QObject* parent) : QObject(parent), port_(port) {
  QPointer<PortWatch> self(this);
  // Runs on the receive thread: only queue the news, the application object outlives every
  // window, and the pointer is looked at on the UI thread only.
  port_.SetVanishedCallback([self] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
          if (self) emit self->vanished();
        },
        Qt::QueuedConnection);
  });
}

PortWatch::~PortWatch() {
  port_.SetVanishedCallback({});
}

}  // namespace tarnwick
