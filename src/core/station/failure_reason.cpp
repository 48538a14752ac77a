#include "station/failure_reason.h"

#include "protocol/field_schema.h"

namespace tarnwick {

namespace {

// The label as words of their own, translated with the rest; a key no description holds (none
// should reach here) stands as it is.
CoreMessage FieldName(TerminalKind kind, const FieldDifference& difference) {
  const SettingField* field = FindField(kind, difference.side, difference.key);
  CoreMessage name =
      field ? CoreMessage{std::string_view(field->label)} : DataMessage(difference.key);
  return difference.side == RadioSide::Nb ? Led("NB ", std::move(name)) : name;
}

}  // namespace

CoreMessage DifferenceMessage(TerminalKind kind, const FieldDifference& difference) {
  return {kDifferenceFormat,
          {FieldName(kind, difference), difference.written, difference.readBack}};
}

CoreMessage DifferencesReason(TerminalKind kind, const std::vector<FieldDifference>& differences) {
  // Built from the last: each difference followed by the separator and the rest.
  CoreMessage out;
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
