#include "results/unit_record.h"

#include <array>
#include <utility>

namespace tarnwick {
namespace {

constexpr std::array<std::pair<UnitKind, std::string_view>, 5> kKindCodes = {{
    {UnitKind::Humidity, "th"},
    {UnitKind::Smoke, "smoke"},
    {UnitKind::Angle, "angle"},
    {UnitKind::Level, "level"},
    {UnitKind::Vibration, "vibration"},
}};

}  // namespace

std::string_view KindCode(UnitKind kind) {
  for (const auto& [k, code] : kKindCodes) {
    if (k == kind) return code;
  }
  return {};
}

std::optional<UnitKind> KindFromCode(std::string_view code) {
  for (const auto& [kind, c] : kKindCodes) {
    if (c == code) return kind;
  }
  return std::nullopt;
}

std::string_view VerdictCode(Verdict verdict) {
  return verdict == Verdict::Pass ? "pass" : "fail";
}

std::optional<Verdict> VerdictFromCode(std::string_view code) {
  if (code == "pass") return Verdict::Pass;
  if (code == "fail") return Verdict::Fail;
  return std::nullopt;
}

}  // namespace tarnwick
