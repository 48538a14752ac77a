#pragma once
// results: the production results. `results init-server` creates the shared results server's
// schema, or brings it up to date; run once by the tables' owner.
#include "invocation.h"

namespace CLI {
class App;
}

namespace tarnwick::cli {

void AddResultsCommand(CLI::App& app, Invocation& run);

}  // namespace tarnwick::cli
