#pragma once
// The serial settings page's port list and what it tells the user about a port.
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "link/serial_port.h"

namespace tarnwick {

// Port numbers 1..255 that the probe accepts, in increasing order.
std::vector<int> ScanPorts(const std::function<bool(int)>& probe);

// "COM" and the number, no leading zeros.
QString ComItemText(int n);
// The decimal number after the first "M" of an item text ("COM12" -> 12); 0 when none.
int PortNumberFromItem(std::string_view text);

// The red log line for a port that did not open, telling the user what to do about it.
QString OpenFailureText(SerialStatus status, int n, const QString& device, const QString& detail);
// The red log line when an open port goes away.
QString VanishedText(int n);

// The group that owns a device node ("dialout" when it cannot be told).
QString DeviceGroup(const QString& device);

}  // namespace tarnwick
