/*
 * Turns a verdict into its stored text and back; a code matches only in exact lower case.
 */
#include "results/unit_record.h"

namespace tarnwick {

std::string_view VerdictCode(Verdict verdict) {
  return verdict == Verdict::Pass ? "pass" : "fail";
}

std::optional<Verdict> VerdictFromCode(std::string_view code) {
  if (code == "pass") return Verdict::Pass;
  if (code == "fail") return Verdict::Fail;
  return std::nullopt;
}

}  // namespace tarnwick
