#pragma once
// Written settings against those a terminal reads back, both as the page shows them, compared
// by what they mean: "00012345" is node address 12345, "434" and "434.00" are the same
// frequency register, "90" and "90.00" the same threshold. A key the read-back lacks is not
// compared (the angle terminal reports no power).
#include <string>
#include <string_view>
#include <vector>

#include "protocol/field_schema.h"
#include "protocol/field_values.h"

namespace tarnwick {

struct FieldDifference {
  RadioSide side;
  std::string key;
  std::string written;
  std::string readBack;
  friend bool operator==(const FieldDifference&, const FieldDifference&) = default;
};

// Whether two texts of the field mean the same setting.
[[nodiscard]] bool SameSetting(const SettingField& field, std::string_view a, std::string_view b);

// The keys of the side, in page order, whose written and read-back values differ.
[[nodiscard]] std::vector<FieldDifference> CompareSection(TerminalKind kind, RadioSide side,
                                                          const FieldValues& written,
                                                          const FieldValues& readBack);

}  // namespace tarnwick
