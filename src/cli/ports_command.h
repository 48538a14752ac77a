#pragma once
// ports: the COM names that lead to a device today, with the device behind each.
#include "invocation.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

void AddPortsCommand(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
