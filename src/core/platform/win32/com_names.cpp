#include "link/com_names.h"

#include "ports/port_list.h"

namespace tarnwick {

// On Windows the COM names are the system's own: COMn is the device \\.\COMn (the prefix also
// reaches COM10 and above), there is no ports folder and no numbers file.
std::string PortsFolder() {
  return {};
}

std::string ComDevicePath(int n) {
  if (n < 1 || n > kMaxComNumber) return {};
  return "\\\\.\\COM" + std::to_string(n);
}

std::string ComDeviceTarget(int n) {
  if (n < 1 || n > kMaxComNumber) return {};
  return "COM" + std::to_string(n);
}

PortPlaces SystemPortPlaces() {
  return {};
}

}  // namespace tarnwick
