#pragma once
// Where the production station keeps one row per unit. The station talks to this interface
// only, so a line with many stations can swap the embedded file for a shared server without
// touching the station.
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "results/results_failure.h"
#include "results/unit_record.h"

namespace tarnwick {

class ResultsStore {
 public:
  virtual ~ResultsStore() = default;

  // Connects to `location` (a file path for the embedded store), creating the schema when it
  // is missing. A store that is already open is closed first.
  virtual ResultsStatus Open(const std::string& location) = 0;
  // Stores one unit for good before it returns: once this succeeded, neither a crash nor a
  // power cut loses it. Returns the unit's row number.
  virtual Result<std::int64_t, ResultsFailure> Record(const UnitRecord& unit) = 0;
  // The units with fromMs <= timeMs < toMs, oldest first.
  virtual Result<std::vector<UnitRecord>, ResultsFailure> Query(std::int64_t fromMs,
                                                                std::int64_t toMs) = 0;
  virtual void Close() = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;
};

}  // namespace tarnwick
