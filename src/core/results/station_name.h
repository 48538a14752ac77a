#pragma once
// Which station recorded a unit: the machine's host name.
#include <string>

namespace tarnwick {

// The host name, or empty when the system does not give one.
[[nodiscard]] std::string StationName();

}  // namespace tarnwick
