#pragma once
// probe, read and write: the connect probe, a configuration read, and a write followed by a
// read-back compared field by field.
#include "invocation.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

void AddConfigCommands(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
