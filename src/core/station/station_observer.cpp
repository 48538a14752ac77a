/*
 * Gives each station step and verdict its fixed wording, as a view of a constant, so the result
 * stays valid for the whole run.
 */
#include "station/station_observer.h"
#include "station/station_texts.h"

namespace tarnwick {

std::string_view StepText(StationStep step) {
  switch (step) {
    case StationStep::Stopped:
      return kStationStoppedText;
    case StationStep::WaitingForUnit:
      return kStationWaitingText;
    case StationStep::Writing:
      return kStationWritingText;
    case StationStep::ReadingBack:
      return kStationReadingBackText;
    case StationStep::AwaitingRemoval:
      return kStationRemoveText;
  }
  // A value outside the enum ends up here and reads as stopped.
  return kStationStoppedText;
}

std::string_view VerdictText(Verdict verdict) {
  return verdict == Verdict::Pass ? kStationPassText : kStationFailText;
}

}  // namespace tarnwick
