#pragma once
// Which kind of terminal is on the line, for a command its terminal did not answer and for a
// probe that names no kind.
#include <chrono>
#include <optional>

#include "kind/terminal_kind.h"
#include "line.h"

namespace tarnwick::cli {

struct FoundKind {
  std::optional<TerminalKind> kind;  // none: nothing answered
  std::optional<Reply> version;      // the found kind's version reply, when it gave one
};

// Frames of another kind already heard name it at once; otherwise every kind but `expected`
// (every kind, without one) is asked for its version in turn, up to `limit` each.
[[nodiscard]] FoundKind FindKindOnLine(Line& line, std::optional<TerminalKind> expected,
                                       std::chrono::milliseconds limit);

}  // namespace tarnwick::cli
