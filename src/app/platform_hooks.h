#pragma once
// What the window does differently on each system, beyond the core's platform twins: the group
// that owns a serial device, the console of --version, and tying a child process's life to the
// window's.
#include <QString>

class QProcess;

namespace tarnwick {

// The group whose members may open `device` ("dialout"); empty where the system has no device
// groups.
QString DeviceGroup(const QString& device);

// A window program on Windows has no console: started from one, --version, --help and errors
// print there (output sent to a file or a pipe stays where it goes). Nothing elsewhere.
void UseParentConsole();

// Should the window be killed, `child` (not started yet) goes with it, where the system allows.
void EndWithParent(QProcess& child);

}  // namespace tarnwick
