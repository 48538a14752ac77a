#include "platform_hooks.h"

#include <QProcess>

#include <windows.h>

#include <cstdio>

namespace tarnwick {

// Windows has no device groups: a port it refuses is one another program holds, which the port
// reports as busy.
QString DeviceGroup(const QString&) {
  return {};
}

void UseParentConsole() {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE && ::GetFileType(out) != FILE_TYPE_UNKNOWN) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
}

// The only child is the demo's simulator, which does not run on Windows.
void EndWithParent(QProcess&) {}

}  // namespace tarnwick
