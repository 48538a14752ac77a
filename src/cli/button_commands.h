#pragma once
// The pages' other buttons: version, signal, reboot, test and enter-upgrade, each sent as the
// page sends it and its answer printed as the window would show it.
#include "invocation.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

void AddButtonCommands(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
