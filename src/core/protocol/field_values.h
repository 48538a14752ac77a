#pragma once
// One radio side's settings as the page shows them: control texts by their key ("frequency" ->
// "434", "breathing_time" -> "32ms", "alarm_on" -> "true").
#include <functional>
#include <map>
#include <string>

namespace tarnwick {

using FieldValues = std::map<std::string, std::string, std::less<>>;

// The two values of an on/off setting.
inline constexpr const char* kSwitchOn = "true";
inline constexpr const char* kSwitchOff = "false";

}  // namespace tarnwick
