#pragma once
// The settings one unit gets: the plan's profile with this unit's node address and, when the
// plan has a unit list, this unit's row laid over it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "profile/profile.h"
#include "profile/profile_error.h"
#include "results/unit_record.h"
#include "station/station_plan.h"

namespace tarnwick {

// Whether every unit of the plan can be written: the profile holds a side, and it and every
// row of the unit list pass the encoder's checks. Refused with the key and list line at fault.
[[nodiscard]] Result<void, ProfileError> CheckPlan(const StationPlan& plan);

// Unit `row` (from 0) with `nodeAddress` where the profile holds a node address. Past the
// unit list's last row, an error saying the list is used up.
[[nodiscard]] Result<Profile, ProfileError> UnitProfile(const StationPlan& plan,
                                                        std::int32_t nodeAddress, std::size_t row);

// The radio sides the profile holds, LoRa first: the order they are written and read back.
[[nodiscard]] std::vector<RadioSide> HeldSides(const Profile& profile);

// The address the unit is recorded under: its node address, or for an NB-only profile the NB
// device address.
[[nodiscard]] std::string RecordedNodeAddress(const Profile& unit);

}  // namespace tarnwick
