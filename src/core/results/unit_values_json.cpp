/*
 * Converts the settings of the radio sides to JSON text and back, one nested object per side under
 * the side's name. Reading is all or nothing: one bad entry rejects the whole text.
 */
#include "results/unit_values_json.h"

#include <nlohmann/json.hpp>

namespace tarnwick {

namespace {

// Compares against SideName, so reading accepts exactly the names that writing produces.
std::optional<RadioSide> SideFromName(std::string_view name) {
  for (const RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    if (SideName(side) == name) return side;
  }
  return std::nullopt;
}

}  // namespace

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

std::optional<SideValues> ParseSideValues(std::string_view json) {
  // No exceptions: a damaged text gives a discarded value.
  const nlohmann::json in = nlohmann::json::parse(json, nullptr, false);
  // A discarded value is not an object either, so this one check also covers text that failed to
  // parse.
  if (!in.is_object()) return std::nullopt;
  SideValues sides;
  for (const auto& [name, section] : in.items()) {
    const std::optional<RadioSide> side = SideFromName(name);
    if (!side || !section.is_object()) return std::nullopt;
    // Creates the side even when its section is empty, so such a side survives the round trip.
    FieldValues& values = sides[*side];
    for (const auto& [key, value] : section.items()) {
      if (!value.is_string()) return std::nullopt;
      values.emplace(key, value.get<std::string>());
    }
  }
  return sides;
}

}  // namespace tarnwick
