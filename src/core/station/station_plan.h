#pragma once
// What the production station is to do with each unit: the settings to write, where each
// unit's node address comes from, how fast to poll, and what to write into each record.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "profile/profile.h"
#include "profile/unit_list.h"
#include "settings/setting_table.h"

namespace tarnwick {

struct StationTimings {
  // How often an absent unit is probed, and a present one polled to see it go. A terminal
  // answers about 300 ms after a command, so shorter intervals would count answers as missing.
  std::chrono::milliseconds probeInterval{500};
  // How long a write or a read-back may go unanswered.
  std::chrono::milliseconds replyTimeout{SpecOf(Setting::LinkReplyTimeout).fallback};
  // This many polls in a row without an answer mean the unit has been unplugged.
  int unplugMisses = 3;
};

struct StationPlan {
  Profile profile;
  // One row per unit, in order; its values go over the profile's.
  std::optional<UnitList> units;
  // The node address of the first unit; it moves on by one after each pass when counting up.
  // A unit list row that names node_address takes precedence.
  std::int32_t firstNodeAddress = 1;
  bool countUp = true;
  // Whether an address a passed unit of this kind already has in the results may be given
  // again. Off, the station refuses to start on one and stops before writing one.
  bool reuseAddresses = false;
  StationTimings timings;
  // Kept as given in every record.
  std::string stationName;
  std::string port;  // the serial port the station works ("COM5")
  std::string profileName;
  std::string profileHash;
  // Identifies the unit list across runs (a hash of its file): the rows recorded under it are
  // used, and a new run goes on after the last of them.
  std::string unitListHash;
};

}  // namespace tarnwick
