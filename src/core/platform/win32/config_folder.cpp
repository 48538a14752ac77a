#include "link/config_folder.h"

#include <cstdlib>

namespace tarnwick {

// The user's roaming application data (%APPDATA%), where Windows programs keep their settings.
std::string ConfigRoot() {
  if (const char* appData = std::getenv("APPDATA"); appData && *appData) return appData;
  return {};
}

std::string ConfigFolder() {
  const std::string root = ConfigRoot();
  return root.empty() ? root : root + "/tarnwick";
}

}  // namespace tarnwick
