#include "station/unit_values_json.h"

#include <nlohmann/json.hpp>

namespace tarnwick {

std::string SideValuesJson(const SideValues& sides) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [side, values] : sides) {
    nlohmann::json section = nlohmann::json::object();
    for (const auto& [key, value] : values) section[key] = value;
    out[std::string(SideName(side))] = std::move(section);
  }
  // Replace: a read-back of a damaged unit may hold bytes that are not UTF-8.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tarnwick
