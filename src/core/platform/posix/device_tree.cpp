#include "ports/device_tree.h"

#include <unistd.h>

#include "ports/sysfs_device_tree.h"
#include "ports/udev_device_tree.h"

namespace tarnwick {

std::unique_ptr<DeviceTree> MakeSystemDeviceTree() {
  // Without a running udev daemon its library only reads sysfs too, more slowly and with no
  // names from the hardware database: read sysfs directly then.
  if (::access("/run/udev/control", F_OK) == 0) {
    if (auto udev = UdevDeviceTree::Create()) return udev;
  }
  return std::make_unique<SysfsDeviceTree>("/sys");
}

}  // namespace tarnwick
