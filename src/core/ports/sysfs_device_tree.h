#pragma once
// Serial devices read straight from a sysfs tree (root/class/tty/*): for machines without the
// device database, and for tests that lay out a tree of their own.
#include <string>

#include "ports/device_tree.h"

namespace tarnwick {

class SysfsDeviceTree : public DeviceTree {
 public:
  explicit SysfsDeviceTree(std::string root = "/sys") : root_(std::move(root)) {}
  std::vector<TtyDevice> SerialDevices() override;

 private:
  std::string root_;
};

}  // namespace tarnwick
