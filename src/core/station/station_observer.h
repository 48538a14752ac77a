#pragma once
// What the production station tells the window: the step it is at, each unit's verdict, the
// running counts, and that it stopped by itself. Callbacks run inside the station's calls and
// must not call back into the station.
#include <string>
#include <string_view>
#include <vector>

#include "profile/value_compare.h"
#include "results/unit_record.h"
#include "text/core_message.h"

namespace tarnwick {

enum class StationStep {
  Stopped,
  WaitingForUnit,  // probing until a terminal answers with its version
  Writing,
  ReadingBack,
  AwaitingRemoval,  // the verdict is shown; polling until the unit is unplugged
};

// The status line's text of the step.
[[nodiscard]] std::string_view StepText(StationStep step);
// "合格" or "不合格".
[[nodiscard]] std::string_view VerdictText(Verdict verdict);

struct UnitVerdict {
  Verdict verdict = Verdict::Fail;
  std::string nodeAddress;  // as written
  std::string firmwareVersion;
  std::vector<FieldDifference> differences;  // empty unless the read-back differs
  CoreMessage reason;                        // empty on a pass
  std::string foundNodeAddress;              // the address it answered from before the write
};

struct StationCounters {
  int passed = 0;
  int failed = 0;
  // Units judged per hour since the start, on the station's clock.
  double unitsPerHour = 0;
};

class StationObserver {
 public:
  virtual void OnStep(StationStep step) = 0;
  virtual void OnVerdict(const UnitVerdict& verdict) = 0;
  virtual void OnCounters(const StationCounters& counters) = 0;
  // The station stopped by itself (port lost, results store failed, unit list used up).
  virtual void OnHalted(const CoreMessage& reason) = 0;

 protected:
  ~StationObserver() = default;
};

}  // namespace tarnwick
