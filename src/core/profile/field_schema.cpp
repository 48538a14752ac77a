/*
 * Describes each settings page as a constant table whose rows tie a file key to a value type, a
 * control and, for combos, the allowed texts. SectionFields picks the table for a kind and radio
 * side, and both lookups search what it returns, so a side the kind lacks simply finds nothing.
 * The tables live as long as the program, so the spans and pointers handed out stay valid.
 */
#include "profile/field_schema.h"

#include <array>

#include "protocol/combo_entries.h"
#include "protocol/control_ids.h"

namespace tarnwick {
namespace {

using T = FieldType;
namespace combo = combo_entries;

// Rows shared by the LoRa tables. Each table holds a copy, so a change here reaches every kind
// that lists the row.
constexpr SettingField kFrequency{"frequency", T::Frequency, radio_ids::kFrequency};
constexpr SettingField kBreathing{"breathing_time", T::Combo, radio_ids::kBreathingTime,
                                  combo::kBreathingTime};
constexpr SettingField kNode{"node_address", T::Whole, radio_ids::kNodeAddress};
constexpr SettingField kNetwork{"network_address", T::Whole, radio_ids::kNetworkAddress};
constexpr SettingField kPower{"power", T::Combo, radio_ids::kPower, combo::kPower};

// The array size is deduced from the rows, so adding one needs no count to be changed. Files
// without the new key then load with the page's default and a warning.
constexpr std::array kHumidity{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    SettingField{"collection_time", T::Whole, humidity_ids::kCollectionTime},
    SettingField{"temperature_alarm", T::Whole, humidity_ids::kTemperatureAlarm},
    SettingField{"humidity_alarm", T::Whole, humidity_ids::kHumidityAlarm},
};

constexpr std::array kSmokeLora{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    SettingField{"collection_frequency", T::Combo, smoke_ids::kCollectionFrequency,
                 combo::kCollectionFrequency},
};

// The NB side has none of the shared radio rows.
constexpr std::array kSmokeNb{
    SettingField{"device_address", T::Whole, smoke_ids::kNbDeviceAddress},
    SettingField{"server_address", T::ServerAddress, smoke_ids::kNbServerIp},
    SettingField{"remote_port", T::Whole, smoke_ids::kNbRemotePort},
};

// The angle terminal has no power setting.
constexpr std::array kAngle{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    SettingField{"angle_deviation", T::Whole, angle_ids::kAngleDeviation},
};

constexpr std::array kLevelLora{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    SettingField{"period", T::Whole, level_ids::kPeriod},
    SettingField{"device_model", T::Combo, level_ids::kDeviceModel, combo::kDeviceModel},
    SettingField{"sensor_command", T::HexBytes, level_ids::kSensorCommand},
    SettingField{"power_on_time", T::Whole, level_ids::kPowerOnTime},
    SettingField{"line_speed", T::Combo, level_ids::kLineSpeed, combo::kLineSpeed},
    SettingField{"line_parity", T::Combo, level_ids::kLineParity, combo::kLineParity},
};

// Keys repeat those of the LoRa table, such as "period", but each row names its own control
// constant. A key therefore identifies a setting only together with its side.
constexpr std::array kLevelNb{
    SettingField{"device_address", T::Whole, level_ids::kNbDeviceAddress},
    SettingField{"server_address", T::ServerAddress, level_ids::kNbServerIp},
    SettingField{"remote_port", T::Whole, level_ids::kNbRemotePort},
    SettingField{"period", T::Whole, level_ids::kNbPeriod},
    SettingField{"device_model", T::Combo, level_ids::kNbDeviceModel, combo::kDeviceModel},
    SettingField{"sensor_command", T::HexBytes, level_ids::kNbSensorCommand},
    SettingField{"power_on_time", T::Whole, level_ids::kNbPowerOnTime},
    SettingField{"line_speed", T::Combo, level_ids::kNbLineSpeed, combo::kLineSpeed},
    SettingField{"line_parity", T::Combo, level_ids::kNbLineParity, combo::kLineParity},
};

// alarm_on is the one Switch row in these tables; it is written to a settings file as a JSON
// boolean, the other values as text.
constexpr std::array kVibration{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    SettingField{"alarm_on", T::Switch, vibration_ids::kAlarmOn},
    SettingField{"collection_time", T::Whole, vibration_ids::kCollectionTime},
    SettingField{"temperature_alarm", T::Whole, vibration_ids::kTemperatureAlarm},
    SettingField{"x_alarm", T::Decimal, vibration_ids::kXAlarm},
    SettingField{"y_alarm", T::Decimal, vibration_ids::kYAlarm},
    SettingField{"z_alarm", T::Decimal, vibration_ids::kZAlarm},
};

}  // namespace

std::span<const SettingField> SectionFields(TerminalKind kind, RadioSide side) {
  const bool nb = side == RadioSide::Nb;
  switch (kind) {
    case TerminalKind::Th:
      return nb ? std::span<const SettingField>() : kHumidity;
    case TerminalKind::Smoke:
      // The span is spelled out because the two arrays differ in size, 3 and 6 rows, and the
      // conditional needs one common type.
      return nb ? std::span<const SettingField>(kSmokeNb) : kSmokeLora;
    case TerminalKind::Angle:
      return nb ? std::span<const SettingField>() : kAngle;
    case TerminalKind::Level:
      return nb ? std::span<const SettingField>(kLevelNb) : kLevelLora;
    case TerminalKind::Vibration:
      return nb ? std::span<const SettingField>() : kVibration;
  }
  // Reached only by a value outside the listed kinds.
  return {};
}

const SettingField* FindField(TerminalKind kind, RadioSide side, std::string_view key) {
  for (const SettingField& f : SectionFields(kind, side)) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

// Searches one side's table, so a control id needs to be unique only within it; the first match
// wins.
const SettingField* FieldOfControl(TerminalKind kind, RadioSide side, int control) {
  for (const SettingField& f : SectionFields(kind, side)) {
    if (f.control == control) return &f;
  }
  return nullptr;
}

}  // namespace tarnwick
