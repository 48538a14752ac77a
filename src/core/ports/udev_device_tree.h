#pragma once
// Serial devices from the system's device database (libudev): names from the hardware
// database where udev has filled it in, the device's own attributes otherwise.
#include "ports/device_tree.h"

struct udev;

namespace tarnwick {

class UdevDeviceTree : public DeviceTree {
 public:
  // Null when libudev cannot be used here.
  static std::unique_ptr<UdevDeviceTree> Create();
  ~UdevDeviceTree() override;
  std::vector<TtyDevice> SerialDevices() override;

 private:
  explicit UdevDeviceTree(struct udev* context) : udev_(context) {}
  struct udev* udev_;
};

}  // namespace tarnwick
