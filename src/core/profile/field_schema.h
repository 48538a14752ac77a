#pragma once
// The settings each radio side of each terminal kind holds, in the order of its page: the key
// a settings file uses, what kind of value it is, and the control that shows it.
#include <span>
#include <string_view>

#include "kind/kind_table.h"

namespace tarnwick {

enum class FieldType {
  Whole,          // a whole decimal number ("00012345" is 12345)
  Frequency,      // MHz with decimals, the same when it gives the same register value
  Decimal,        // a single-precision threshold ("90" is "90.00")
  Combo,          // one of `entries`, by its text
  Switch,         // kSwitchOn or kSwitchOff
  ServerAddress,  // "a.b.c.d"
  HexBytes,       // "01 03 00 04"
};

struct SettingField {
  std::string_view key;
  FieldType type;
  int control;                                  // the control id on the kind's page
  std::span<const std::string_view> entries{};  // a combo's texts, in list order
};

// The side's fields; empty when the kind has no such side.
[[nodiscard]] std::span<const SettingField> SectionFields(TerminalKind kind, RadioSide side);

// nullptr when the side holds no such key.
[[nodiscard]] const SettingField* FindField(TerminalKind kind, RadioSide side,
                                            std::string_view key);

// The field shown by `control` on that side, nullptr if none.
[[nodiscard]] const SettingField* FieldOfControl(TerminalKind kind, RadioSide side, int control);

}  // namespace tarnwick
