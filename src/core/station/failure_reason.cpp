#include "station/failure_reason.h"

namespace tarnwick {

CoreMessage DifferenceMessage(const FieldDifference& difference) {
  const std::string key = (difference.side == RadioSide::Nb ? "nb." : "") + difference.key;
  return {kDifferenceFormat, {key, difference.written, difference.readBack}};
}

CoreMessage DifferencesReason(const std::vector<FieldDifference>& differences) {
  // Built from the last: each difference followed by the separator and the rest.
  CoreMessage out;
  for (auto d = differences.rbegin(); d != differences.rend(); ++d) {
    out = out.empty() ? DifferenceMessage(*d)
                      : Joined(DifferenceMessage(*d), Joined({kDifferenceSeparator}, out));
  }
  return out;
}

CoreMessage VersionMismatchReason(std::string_view expected, std::string_view actual) {
  return {kVersionMismatchFormat, {std::string(expected), std::string(actual)}};
}

}  // namespace tarnwick
