/*
 * Chooses afresh on each call which DeviceTree the caller will own.
 */
#include "ports/device_tree.h"

#include "ports/sysfs_device_tree.h"
#include "ports/udev_device_tree.h"

namespace tarnwick {

std::unique_ptr<DeviceTree> MakeSystemDeviceTree() {
  // A null from Create falls through to sysfs.
  if (auto udev = UdevDeviceTree::Create()) return udev;
  return std::make_unique<SysfsDeviceTree>("/sys");
}

}  // namespace tarnwick
