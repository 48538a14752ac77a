#pragma once
// monitor: every message from the line with its time, reports as the record list shows them,
// alarms acknowledged as the window does; the reports gathered can go to a workbook at the end.
#include "invocation.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

void AddMonitorCommand(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
