#include "protocol/field_schema.h"

namespace tarnwick {

std::span<const SettingField> SectionFields(TerminalKind kind, RadioSide side) {
  namespace f = setting_fields;
  const bool nb = side == RadioSide::Nb;
  switch (kind) {
    case TerminalKind::Th:
      return nb ? std::span<const SettingField>() : f::kHumidity;
    case TerminalKind::Smoke:
      return nb ? std::span<const SettingField>(f::kSmokeNb) : f::kSmokeLora;
    case TerminalKind::Angle:
      return nb ? std::span<const SettingField>() : f::kAngle;
    case TerminalKind::Level:
      return nb ? std::span<const SettingField>(f::kLevelNb) : f::kLevelLora;
    case TerminalKind::Vibration:
      return nb ? std::span<const SettingField>() : f::kVibration;
  }
  return {};
}

std::span<const FixedByte> SectionFixedBytes(TerminalKind kind, RadioSide side) {
  if (kind == TerminalKind::Angle && side == RadioSide::Lora) return setting_fields::kAngleFixed;
  return {};
}

const SettingField* FindField(TerminalKind kind, RadioSide side, std::string_view key) {
  for (const SettingField& f : SectionFields(kind, side)) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

}  // namespace tarnwick
