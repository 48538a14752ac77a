#pragma once
// A unit's settings as the JSON text a record keeps: {"lora": {...}, "nb": {...}}, each side
// by key as the page shows it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kind/kind_table.h"
#include "protocol/field_values.h"

namespace tarnwick {

using SideValues = std::map<RadioSide, FieldValues>;

[[nodiscard]] std::string SideValuesJson(const SideValues& sides);

// The values back from such a text; nothing when it is not one (a damaged row): not JSON, a
// side this program does not name, or a value that is not text.
[[nodiscard]] std::optional<SideValues> ParseSideValues(std::string_view json);

}  // namespace tarnwick
