#pragma once
// upgrade: a firmware image to the smoke terminal (serial protocol, after the "NB FOTA"
// request) or to the liquid-level collector (NB protocol), as the window's dialogs do it.
#include "invocation.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

void AddUpgradeCommand(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
