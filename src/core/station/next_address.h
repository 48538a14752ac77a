#pragma once
// Where a station's node addresses go on from: the results it records into, so that a restart,
// or another run on the same database, never gives out an address a passed unit already has.
#include <cstdint>

#include "base/result.h"
#include "kind/terminal_kind.h"
#include "results/results_store.h"

namespace tarnwick {

// The address after `address`, wrapping as the page's "加1" does.
[[nodiscard]] std::int32_t NextNodeAddress(std::int32_t address);

// One after the highest address a passed unit of `kind` was given; 1 when none passed.
[[nodiscard]] Result<std::int32_t, ResultsFailure> ContinuingNodeAddress(ResultsStore& store,
                                                                         TerminalKind kind);

}  // namespace tarnwick
