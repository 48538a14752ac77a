/*
 * Reads a device's owning group from the file system and, on Linux, has a child process end with
 * its parent.
 */
#include "platform_hooks.h"

#include <QProcess>

#include <grp.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/prctl.h>

#include <csignal>
#endif

namespace tarnwick {

QString DeviceGroup(const QString& device) {
  struct stat st {};
  if (::stat(device.toLocal8Bit().constData(), &st) == 0) {
    if (const group* g = ::getgrgid(st.st_gid); g && g->gr_name)
      return QString::fromLocal8Bit(g->gr_name);
  }
  return "dialout";
}

void UseParentConsole() {}

void EndWithParent(QProcess& child) {
#ifdef __linux__
  // Runs in the child between fork and exec; the setting survives the exec, so the started program
  // gets the SIGTERM.
  child.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
  (void)child;
#endif
}

}  // namespace tarnwick
