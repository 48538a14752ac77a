/*
 * Finds the per-user settings folder from the environment, without creating it; an empty string
 * means none is known.
 */
#include "link/config_folder.h"

#include <cstdlib>

namespace tarnwick {

std::string ConfigRoot() {
  // A relative XDG_CONFIG_HOME is skipped, since it would depend on the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.config";
  }
  return {};
}

std::string ConfigFolder() {
  const std::string root = ConfigRoot();
  return root.empty() ? root : root + "/tarnwick";
}

}  // namespace tarnwick
