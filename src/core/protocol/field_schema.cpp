/*
 * Ties each listed pair of kind and radio side to its settings and fixed bytes in one constant
 * table, which the lookups scan. A pair without a row gives an empty span or a null pointer, so a
 * loop over its fields simply does not run.
 */
#include "protocol/field_schema.h"

namespace tarnwick {
namespace {

// Each side a kind has, with its description; a side not listed has no settings.
struct SideDescription {
  TerminalKind kind;
  RadioSide side;
  std::span<const SettingField> fields;
  std::span<const FixedByte> fixed = {};
};

namespace f = setting_fields;

// Keep one row per pair: the scan stops at the first match and would never reach a second.
constexpr SideDescription kSides[] = {
    {TerminalKind::Th, RadioSide::Lora, f::kHumidity},
    {TerminalKind::Smoke, RadioSide::Lora, f::kSmokeLora},
    {TerminalKind::Smoke, RadioSide::Nb, f::kSmokeNb},
    {TerminalKind::Angle, RadioSide::Lora, f::kAngle, f::kAngleFixed},
    {TerminalKind::Level, RadioSide::Lora, f::kLevelLora},
    {TerminalKind::Level, RadioSide::Nb, f::kLevelNb},
    {TerminalKind::Vibration, RadioSide::Lora, f::kVibration},
};

const SideDescription* FindSide(TerminalKind kind, RadioSide side) {
  for (const SideDescription& s : kSides) {
    if (s.kind == kind && s.side == side) return &s;
  }
  return nullptr;
}

}  // namespace

std::span<const SettingField> SectionFields(TerminalKind kind, RadioSide side) {
  const SideDescription* s = FindSide(kind, side);
  return s ? s->fields : std::span<const SettingField>();
}

std::span<const FixedByte> SectionFixedBytes(TerminalKind kind, RadioSide side) {
  const SideDescription* s = FindSide(kind, side);
  return s ? s->fixed : std::span<const FixedByte>();
}

const SettingField* FindField(TerminalKind kind, RadioSide side, std::string_view key) {
  // Iterates by reference because the address returned must be that of the table's own entry, not
  // of a loop copy.
  for (const SettingField& field : SectionFields(kind, side)) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

}  // namespace tarnwick
