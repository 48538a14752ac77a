#include "permission_advice.h"

namespace tarnwick::cli {

// Windows has no device groups; a port it refuses is one another program holds (reported as
// busy by the port).
std::string PermissionAdvice(const std::string&) {
  return {};
}

}  // namespace tarnwick::cli
