/*
 * Builds the reasons for a failed unit as messages that keep the format apart from its arguments.
 */
#include "station/failure_reason.h"

#include "protocol/field_name.h"

namespace tarnwick {

CoreMessage DifferenceMessage(TerminalKind kind, const FieldDifference& difference) {
  return {
      kDifferenceFormat,
      {FieldName(kind, difference.side, difference.key), difference.written, difference.readBack}};
}

CoreMessage DifferencesReason(TerminalKind kind, const std::vector<FieldDifference>& differences) {
  // Built from the last: each difference followed by the separator and the rest.
  CoreMessage out;
  // For differences a, b, c `out` grows as c, then b；c, then a；b；c. An empty list leaves it empty.
  for (auto d = differences.rbegin(); d != differences.rend(); ++d) {
    out = out.empty() ? DifferenceMessage(kind, *d)
                      : Joined(DifferenceMessage(kind, *d), Joined({kDifferenceSeparator}, out));
  }
  return out;
}

CoreMessage VersionMismatchReason(std::string_view expected, std::string_view actual) {
  return {kVersionMismatchFormat, {std::string(expected), std::string(actual)}};
}

}  // namespace tarnwick
