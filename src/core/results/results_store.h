#pragma once
// Where the production station keeps one row per unit. The station talks to this interface
// only, so a line with many stations can swap the embedded file for a shared server without
// touching the station.
#include <cstdint>
#include <optional>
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
  // The highest node address given to a passed unit of `kind`; nullopt when none passed.
  virtual Result<std::optional<std::int64_t>, ResultsFailure> HighestPassedAddress(
      TerminalKind kind) = 0;
  // Whether a passed unit of `kind` was given node address `address`.
  virtual Result<bool, ResultsFailure> AddressPassed(TerminalKind kind, std::int64_t address) = 0;
  // The highest row of the unit list with `listHash` that a unit was recorded from, pass or
  // fail (rows from 1); 0 when none was.
  virtual Result<std::int64_t, ResultsFailure> LastListRow(const std::string& listHash) = 0;
  virtual void Close() = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;
};

}  // namespace tarnwick
