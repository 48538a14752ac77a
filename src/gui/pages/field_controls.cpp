/*
 * Translates a field key, or a page's version or signal reading, into the id of the control that
 * holds it, with 0 meaning there is none. FieldControl picks a table by terminal kind and radio
 * side, and on the LoRa side falls back to the radio table the terminal kinds share. The tables
 * are constant, so lookups keep no state and can come in any order.
 */
#include "pages/field_controls.h"

#include <array>
#include <span>

#include "protocol/control_ids.h"

namespace tarnwick {
namespace {

struct KeyControl {
  std::string_view key;
  int control;
};

constexpr KeyControl kRadio[] = {
    {"frequency", radio_ids::kFrequency},
    {"breathing_time", radio_ids::kBreathingTime},
    {"node_address", radio_ids::kNodeAddress},
    {"network_address", radio_ids::kNetworkAddress},
    {"power", radio_ids::kPower},
};

constexpr KeyControl kHumidity[] = {
    {"collection_time", humidity_ids::kCollectionTime},
    {"temperature_alarm", humidity_ids::kTemperatureAlarm},
    {"humidity_alarm", humidity_ids::kHumidityAlarm},
};

constexpr KeyControl kSmokeLora[] = {
    {"collection_frequency", smoke_ids::kCollectionFrequency},
};

constexpr KeyControl kSmokeNb[] = {
    {"device_address", smoke_ids::kNbDeviceAddress},
    {"server_address", smoke_ids::kNbServerIp},
    {"remote_port", smoke_ids::kNbRemotePort},
};

constexpr KeyControl kAngle[] = {
    {"angle_deviation", angle_ids::kAngleDeviation},
};

constexpr KeyControl kLevelLora[] = {
    {"period", level_ids::kPeriod},
    {"device_model", level_ids::kDeviceModel},
    {"sensor_command", level_ids::kSensorCommand},
    {"power_on_time", level_ids::kPowerOnTime},
    {"line_speed", level_ids::kLineSpeed},
    {"line_parity", level_ids::kLineParity},
};

// Shares keys such as "period" with the LoRa table but maps them to separate controls, so the
// radio side must be settled before searching.
constexpr KeyControl kLevelNb[] = {
    {"device_address", level_ids::kNbDeviceAddress},
    {"server_address", level_ids::kNbServerIp},
    {"remote_port", level_ids::kNbRemotePort},
    {"period", level_ids::kNbPeriod},
    {"device_model", level_ids::kNbDeviceModel},
    {"sensor_command", level_ids::kNbSensorCommand},
    {"power_on_time", level_ids::kNbPowerOnTime},
    {"line_speed", level_ids::kNbLineSpeed},
    {"line_parity", level_ids::kNbLineParity},
};

// The "on" button of the pair; the page checks the other one for "off".
constexpr KeyControl kVibration[] = {
    {"alarm_on", vibration_ids::kAlarmOn},
    {"collection_time", vibration_ids::kCollectionTime},
    {"temperature_alarm", vibration_ids::kTemperatureAlarm},
    {"x_alarm", vibration_ids::kXAlarm},
    {"y_alarm", vibration_ids::kYAlarm},
    {"z_alarm", vibration_ids::kZAlarm},
};

// Returns the first exact, case-sensitive match. Since 0 reports a missing key, no control listed
// in a table may have the id 0.
int Find(std::span<const KeyControl> table, std::string_view key) {
  for (const KeyControl& k : table) {
    if (k.key == key) return k.control;
  }
  return 0;
}

// The angle page has no power control.
int Radio(std::string_view key, bool power) {
  if (key == "power" && !power) return 0;
  return Find(kRadio, key);
}

}  // namespace

// NB lookups return straight from the switch: a kind without an NB table gives 0, and the NB
// tables never fall back to the radio fields. For example, "frequency" on the Level NB side gives
// 0, while on its LoRa side it misses kLevelLora and resolves to radio_ids::kFrequency.
int FieldControl(TerminalKind kind, RadioSide side, std::string_view key) {
  const bool nb = side == RadioSide::Nb;
  int own = 0;
  switch (kind) {
    case TerminalKind::Th:
      if (nb) return 0;
      own = Find(kHumidity, key);
      break;
    case TerminalKind::Smoke:
      if (nb) return Find(kSmokeNb, key);
      own = Find(kSmokeLora, key);
      break;
    case TerminalKind::Angle:
      if (nb) return 0;
      own = Find(kAngle, key);
      break;
    case TerminalKind::Level:
      if (nb) return Find(kLevelNb, key);
      own = Find(kLevelLora, key);
      break;
    case TerminalKind::Vibration:
      if (nb) return 0;
      own = Find(kVibration, key);
      break;
  }
  // The kind's own table wins over the radio table. For Angle, "power" is in neither kAngle nor
  // allowed by Radio, so the result is 0.
  return own ? own : Radio(key, kind != TerminalKind::Angle);
}

// Pages without a version box, and the NB side of pages that have only a LoRa one, give 0, so
// callers must check before using the id.
int VersionBoxControl(Page page, RadioSide side) {
  const bool nb = side == RadioSide::Nb;
  switch (page) {
    case Page::Humidity:
      return nb ? 0 : humidity_ids::kVersion;
    case Page::Smoke:
      // One box serves both areas (and the signal strength).
      return smoke_ids::kVersionOrSignal;
    case Page::Angle:
      return nb ? 0 : angle_ids::kVersion;
    case Page::Level:
      return nb ? level_ids::kNbVersion : level_ids::kVersion;
    case Page::Vibration:
      return nb ? 0 : vibration_ids::kVersion;
    default:
      return 0;
  }
}

int SignalBoxControl(Page page) {
  return page == Page::Smoke ? smoke_ids::kVersionOrSignal : 0;
}

}  // namespace tarnwick
