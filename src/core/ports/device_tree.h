#pragma once
// Lists the machine's real serial devices without opening any of them: opening a tty raises
// DTR, and that resets some boards.
#include <memory>
#include <vector>

#include "ports/tty_device.h"

namespace tarnwick {

class DeviceTree {
 public:
  virtual ~DeviceTree() = default;
  // Real serial lines only: virtual consoles and ttyS nodes without a UART (port type 0) are
  // left out. In name order.
  virtual std::vector<TtyDevice> SerialDevices() = 0;
};

// The system's device database (libudev) where its daemon runs, else /sys read directly.
std::unique_ptr<DeviceTree> MakeSystemDeviceTree();

}  // namespace tarnwick
