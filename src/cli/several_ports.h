#pragma once
// One command on several terminals at once: `--port COM5,COM6,COM7` (or device paths) works
// every port on a thread of its own, each with its own line, in parallel. The terminals are
// the slow part (hundreds of milliseconds a reply), so a line gets faster only by talking to
// several of them. One port's failure does not stop the others; the run's exit status is the
// worst of theirs (see Worst).
#include <functional>
#include <string>
#include <vector>

#include "invocation.h"

namespace tarnwick::cli {

// The ports `option` names, separated by commas, blanks around each dropped. An empty name is
// kept, so the caller can refuse it.
[[nodiscard]] std::vector<std::string> SplitPorts(const std::string& option);

// Runs `work` once for each port of run.options.port. A single port runs on this thread
// exactly as a command always did. Several ports each get a thread and a copy of `run` with
// that port, output tagged with it, and the stop that this thread takes (Ctrl-C or a
// termination request) handed on to every line. A list that names no port, an empty name or
// one port twice is refused before any port is opened.
[[nodiscard]] ExitCode OnEachPort(const Invocation& run,
                                  const std::function<ExitCode(const Invocation&)>& work);

}  // namespace tarnwick::cli
