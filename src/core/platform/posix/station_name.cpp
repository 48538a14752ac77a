/*
 * Gives the host name, or an empty string on failure.
 */
#include "results/station_name.h"

#include <unistd.h>

#include <array>

namespace tarnwick {

std::string StationName() {
  std::array<char, 256> name{};
  // The last byte is held back and stays zero, so the name is terminated even if cut.
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace tarnwick
