#include "profile/field_schema.h"

#include <array>

#include "protocol/combo_entries.h"
#include "protocol/control_ids.h"

namespace tarnwick {
namespace {

using T = FieldType;
namespace combo = combo_entries;

constexpr FieldSpec kFrequency{"frequency", T::Frequency, radio_ids::kFrequency};
constexpr FieldSpec kBreathing{"breathing_time", T::Combo, radio_ids::kBreathingTime,
                               combo::kBreathingTime};
constexpr FieldSpec kNode{"node_address", T::Whole, radio_ids::kNodeAddress};
constexpr FieldSpec kNetwork{"network_address", T::Whole, radio_ids::kNetworkAddress};
constexpr FieldSpec kPower{"power", T::Combo, radio_ids::kPower, combo::kPower};

constexpr std::array kHumidity{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    FieldSpec{"collection_time", T::Whole, humidity_ids::kCollectionTime},
    FieldSpec{"temperature_alarm", T::Whole, humidity_ids::kTemperatureAlarm},
    FieldSpec{"humidity_alarm", T::Whole, humidity_ids::kHumidityAlarm},
};

constexpr std::array kSmokeLora{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    FieldSpec{"collection_frequency", T::Combo, smoke_ids::kCollectionFrequency,
              combo::kCollectionFrequency},
};

constexpr std::array kSmokeNb{
    FieldSpec{"device_address", T::Whole, smoke_ids::kNbDeviceAddress},
    FieldSpec{"server_address", T::ServerAddress, smoke_ids::kNbServerIp},
    FieldSpec{"remote_port", T::Whole, smoke_ids::kNbRemotePort},
};

// The angle terminal has no power setting.
constexpr std::array kAngle{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    FieldSpec{"angle_deviation", T::Whole, angle_ids::kAngleDeviation},
};

constexpr std::array kLevelLora{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    FieldSpec{"period", T::Whole, level_ids::kPeriod},
    FieldSpec{"device_model", T::Combo, level_ids::kDeviceModel, combo::kDeviceModel},
    FieldSpec{"sensor_command", T::HexBytes, level_ids::kSensorCommand},
    FieldSpec{"power_on_time", T::Whole, level_ids::kPowerOnTime},
    FieldSpec{"line_speed", T::Combo, level_ids::kLineSpeed, combo::kLineSpeed},
    FieldSpec{"line_parity", T::Combo, level_ids::kLineParity, combo::kLineParity},
};

constexpr std::array kLevelNb{
    FieldSpec{"device_address", T::Whole, level_ids::kNbDeviceAddress},
    FieldSpec{"server_address", T::ServerAddress, level_ids::kNbServerIp},
    FieldSpec{"remote_port", T::Whole, level_ids::kNbRemotePort},
    FieldSpec{"period", T::Whole, level_ids::kNbPeriod},
    FieldSpec{"device_model", T::Combo, level_ids::kNbDeviceModel, combo::kDeviceModel},
    FieldSpec{"sensor_command", T::HexBytes, level_ids::kNbSensorCommand},
    FieldSpec{"power_on_time", T::Whole, level_ids::kNbPowerOnTime},
    FieldSpec{"line_speed", T::Combo, level_ids::kNbLineSpeed, combo::kLineSpeed},
    FieldSpec{"line_parity", T::Combo, level_ids::kNbLineParity, combo::kLineParity},
};

constexpr std::array kVibration{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    FieldSpec{"alarm_on", T::Switch, vibration_ids::kAlarmOn},
    FieldSpec{"collection_time", T::Whole, vibration_ids::kCollectionTime},
    FieldSpec{"temperature_alarm", T::Whole, vibration_ids::kTemperatureAlarm},
    FieldSpec{"x_alarm", T::Decimal, vibration_ids::kXAlarm},
    FieldSpec{"y_alarm", T::Decimal, vibration_ids::kYAlarm},
    FieldSpec{"z_alarm", T::Decimal, vibration_ids::kZAlarm},
};

}  // namespace

std::span<const FieldSpec> SectionFields(TerminalKind kind, RadioSide side) {
  const bool nb = side == RadioSide::Nb;
  switch (kind) {
    case TerminalKind::Th:
      return nb ? std::span<const FieldSpec>() : kHumidity;
    case TerminalKind::Smoke:
      return nb ? std::span<const FieldSpec>(kSmokeNb) : kSmokeLora;
    case TerminalKind::Angle:
      return nb ? std::span<const FieldSpec>() : kAngle;
    case TerminalKind::Level:
      return nb ? std::span<const FieldSpec>(kLevelNb) : kLevelLora;
    case TerminalKind::Vibration:
      return nb ? std::span<const FieldSpec>() : kVibration;
  }
  return {};
}

const FieldSpec* FindField(TerminalKind kind, RadioSide side, std::string_view key) {
  for (const FieldSpec& f : SectionFields(kind, side)) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

const FieldSpec* FieldOfControl(TerminalKind kind, RadioSide side, int control) {
  for (const FieldSpec& f : SectionFields(kind, side)) {
    if (f.control == control) return &f;
  }
  return nullptr;
}

}  // namespace tarnwick
