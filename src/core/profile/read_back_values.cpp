/*
 * Merges the decoder's SettingValues effects for one page and side into a single map; where
 * effects share a key, the later one's value stays.
 */
#include "profile/read_back_values.h"

namespace tarnwick {

FieldValues ReadBackValues(TerminalKind kind, RadioSide side, std::span<const Effect> effects) {
  FieldValues out;
  const Page page = PageOf(kind);
  for (const Effect& effect : effects) {
    const auto* e = std::get_if<effect::SettingValues>(&effect);
    if (!e || e->page != page || e->side != side) continue;
    for (const auto& [key, value] : e->values) out[key] = value;
  }
  return out;
}

}  // namespace tarnwick
