/*
 * Builds an adapter's identity; the prefixes keep serials and bus paths from colliding.
 */
#include "ports/tty_device.h"

namespace tarnwick {

std::string UsbAdapter::Identity() const {
  if (!serial.empty()) return "serial:" + serial;
  if (!busPath.empty()) return "path:" + busPath;
  return {};
}

}  // namespace tarnwick
