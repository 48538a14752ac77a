/*
 * Builds the settings of one unit by laying values over a copy of the plan's profile: first the
 * node address, then the list row. CheckPlan runs the same build for each row in advance, so a bad
 * row is found before any unit is written.
 */
#include "station/unit_setup.h"

#include <utility>

#include "profile/profile_json.h"
#include "protocol/radio_block.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

constexpr char kNodeAddressKey[] = "node_address";
constexpr char kDeviceAddressKey[] = "device_address";

ProfileError NoSection() {
  return ProfileError{
      "", 0, {QT_TRANSLATE_NOOP("core", "配置中没有可写入的部分")}, "the profile holds no section"};
}

}  // namespace

Result<void, ProfileError> CheckPlan(const StationPlan& plan) {
  if (HeldSides(plan.profile).empty()) return NoSection();
  if (auto checked = CheckProfile(plan.profile); !checked.ok()) return std::move(checked).error();
  if (plan.units) {
    for (std::size_t row = 0; row < plan.units->Count(); ++row) {
      auto unit = UnitProfile(plan, plan.firstNodeAddress, row);
      if (!unit.ok()) {
        ProfileError error = std::move(unit).error();
        error.line = static_cast<int>(row) + 2;  // the header is line 1
        return error;
      }
    }
  }
  return {};
}

Result<Profile, ProfileError> UnitProfile(const StationPlan& plan, std::int32_t nodeAddress,
                                          std::size_t row) {
  Profile unit = plan.profile;
  for (RadioSide side : HeldSides(unit)) {
    // HeldSides returns only sides whose section is set, so the dereference is valid.
    auto& section = *unit.Section(side);
    // The check matters because operator[] would add the key to a section that lacks it.
    if (section.contains(kNodeAddressKey)) section[kNodeAddressKey] = FormatAddress8(nodeAddress);
  }
  if (!plan.units) return unit;
  auto values = plan.units->Row(row);
  if (!values.ok()) return std::move(values).error();
  // Applied last, so a node address in the row wins over the counted one.
  return ApplyUnitValues(unit, values.value());
}

std::vector<RadioSide> HeldSides(const Profile& profile) {
  std::vector<RadioSide> sides;
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    if (profile.Section(side) && HasSide(profile.kind, side)) sides.push_back(side);
  }
  return sides;
}

std::string RecordedNodeAddress(const Profile& unit) {
  // The first key found in this order is recorded; with neither present the result is an empty
  // string.
  for (const auto& [side, key] :
       {std::pair{RadioSide::Lora, kNodeAddressKey}, std::pair{RadioSide::Nb, kDeviceAddressKey}}) {
    if (const auto& section = unit.Section(side)) {
      if (auto it = section->find(key); it != section->end()) return it->second;
    }
  }
  return {};
}

}  // namespace tarnwick
