#pragma once
// What the user can do when the system refuses a serial device: on Linux, join the group that
// owns the node. Empty where there is no such advice.
#include <string>

namespace tarnwick::cli {

[[nodiscard]] std::string PermissionAdvice(const std::string& device);

}  // namespace tarnwick::cli
