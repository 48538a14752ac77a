#pragma once
// The ports the settings page lists, each under its COM name and with what it is, found without
// opening any device. Names: a "comN" link in the ports folder first; a USB adapter under the
// number it was given from COM100 up (see ComNumbers); anything else under the fixed table
// (ttyS0..31 = COM1..32, ttyUSB0..31 = COM33..64, ttyACM0..31 = COM65..96).
#include <optional>
#include <string>
#include <vector>

#include "ports/device_tree.h"

namespace tarnwick {

struct PortInfo {
  int number = 0;
  std::string device;  // what opening COMn opens: the link in the ports folder, or the node
  std::string target;  // the device node behind it
  std::optional<UsbAdapter> usb;

  // For the user choosing between adapters: names, serial number, device path, one a line.
  std::string Description() const;
  bool operator==(const PortInfo&) const = default;
};

struct PortPlaces {
  std::string portsFolder;     // comN links; empty for none
  std::string comNumbersFile;  // USB adapters' numbers; empty: no numbers from 100 up
};

struct PortListing {
  std::vector<PortInfo> ports;  // by number
  std::string problem;          // the state file's trouble, for the log; empty when none
};

// Lists the ports, giving each new USB adapter its number and saving the assignment.
PortListing ListPorts(DeviceTree& tree, const PortPlaces& places);
// The places the program uses: the ports folder and the state file under the data folder.
PortPlaces SystemPortPlaces();

// The device node of the adapter that holds COMn (100..255) by assignment; empty when none is
// plugged in. Assigns nothing.
std::string AssignedComDevice(int n, DeviceTree& tree, const std::string& comNumbersFile);

// What stands behind a COM name now, to tell whether the same adapter came back.
struct PortIdentity {
  std::string usb;   // the adapter's identity; empty for devices not on USB
  std::string path;  // what COMn opens (the link or the node)
  bool operator==(const PortIdentity&) const = default;
};
// Nothing when no device stands behind the name now.
std::optional<PortIdentity> IdentifyCom(int n, DeviceTree& tree, const PortPlaces& places);

}  // namespace tarnwick
