#include "station/failure_reason.h"

namespace tarnwick {

std::string DifferencesReason(const std::vector<FieldDifference>& differences) {
  std::string out;
  for (const FieldDifference& d : differences) {
    if (!out.empty()) out += "；";
    if (d.side == RadioSide::Nb) out += "nb.";
    out += d.key + " 写入 " + d.written + "，读回 " + d.readBack;
  }
  return out;
}

std::string VersionMismatchReason(std::string_view expected, std::string_view actual) {
  return CoreMessage{kVersionMismatchFormat, {std::string(expected), std::string(actual)}}.Text();
}

}  // namespace tarnwick
