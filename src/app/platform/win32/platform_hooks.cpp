#include "platform_hooks.h"

#include <QProcess>

namespace tarnwick {

// Windows has no device groups: a port it refuses is one another program holds, which the port
// reports as busy.
QString DeviceGroup(const QString&) {
  return {};
}

// The only child is the demo's simulator, which does not run on Windows.
void EndWithParent(QProcess&) {}

}  // namespace tarnwick
