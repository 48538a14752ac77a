#pragma once
// A unit's settings as the JSON text a record keeps: {"lora": {...}, "nb": {...}}, each side
// by key as the page shows it.
#include <map>
#include <string>

#include "kind/kind_table.h"
#include "protocol/field_values.h"

namespace tarnwick {

using SideValues = std::map<RadioSide, FieldValues>;

[[nodiscard]] std::string SideValuesJson(const SideValues& sides);

}  // namespace tarnwick
