#pragma once
// The serial settings page's port list and what it tells the user about a port.
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "link/serial_port.h"
#include "ports/port_list.h"
#include "widgets/log_text.h"

namespace tarnwick {

// "COM" and the number, no leading zeros.
QString ComItemText(int n);
// What the port is, one fact a line: vendor and product, serial number, device path.
QString PortToolTip(const PortInfo& port);
// The decimal number after the first "M" of an item text ("COM12" -> 12); 0 when none.
int PortNumberFromItem(std::string_view text);

// The red log line for a port that did not open, telling the user what to do about it.
QString OpenFailureText(SerialStatus status, int n, const QString& device, const QString& detail);
// The red log line when an open port goes away.
QString VanishedText(int n);
// The same two with their Chinese source, for the log page and the journal.
LogText OpenFailureLog(SerialStatus status, int n, const QString& device, const QString& detail);
LogText VanishedLog(int n);

}  // namespace tarnwick
