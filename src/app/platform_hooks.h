#pragma once
// What the window does differently on each system, beyond the core's platform twins: the group
// that owns a serial device, and tying a child process's life to the window's.
#include <QString>

class QProcess;

namespace tarnwick {

// The group whose members may open `device` ("dialout"); empty where the system has no device
// groups.
QString DeviceGroup(const QString& device);

// Should the window be killed, `child` (not started yet) goes with it, where the system allows.
void EndWithParent(QProcess& child);

}  // namespace tarnwick
