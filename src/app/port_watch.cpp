#include "port_watch.h"

#include <QCoreApplication>
#include <QPointer>

namespace tarnwick {

PortWatch::PortWatch(SerialPort& port, QObject* parent) : QObject(parent), port_(port) {
  QPointer<PortWatch> self(this);
  // Runs on the port's thread: only queue the news, the application object outlives every
  // window, and the pointer is looked at on the UI thread only. The reason is read there and
  // then, before a later Close or Open clears it.
  port_.SetVanishedCallback([self, &port = port_] {
    const PortLoss why = port.Loss();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, why] {
          if (self) emit self->vanished(why);
        },
        Qt::QueuedConnection);
  });
}

PortWatch::~PortWatch() {
  port_.SetVanishedCallback({});
}

}  // namespace tarnwick
