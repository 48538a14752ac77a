#pragma once
// What the system says about one serial device, read without opening it.
#include <optional>
#include <string>

namespace tarnwick {

// The USB adapter behind a tty: names from the device database, its serial number and where
// it sits on the bus.
struct UsbAdapter {
  std::string vendor;
  std::string product;
  std::string serial;   // empty for adapters that carry none
  std::string busPath;  // e.g. "pci-0000:00:14.0-usb-0:2:1.0"; stable per socket

  // What tells this adapter from every other: its serial number, or the socket it sits in.
  // Empty when neither is known.
  std::string Identity() const;
  bool operator==(const UsbAdapter&) const = default;
};

struct TtyDevice {
  std::string name;  // "ttyUSB0"
  std::string node;  // "/dev/ttyUSB0"
  std::optional<UsbAdapter> usb;
  bool operator==(const TtyDevice&) const = default;
};

}  // namespace tarnwick
