#pragma once
// The result of a payload encoder: the bytes, or an error that names the setting it comes from.
#include <string_view>

#include "base/result.h"
#include "kind/terminal_kind.h"
#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

struct EncodeError {
  std::string_view field;  // the setting's label as the page shows it, e.g. "呼吸时间:" (static)
  CoreMessage message;     // what is wrong, for a message box
  std::string_view key;    // the setting's key ("breathing_time"), empty if none (static)
  RadioSide side = RadioSide::Lora;  // the side whose setting it is
  friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

// The same refusal of a setting of the NB side.
[[nodiscard]] inline EncodeError OnNbSide(EncodeError error) {
  error.side = RadioSide::Nb;
  return error;
}

// IsError, ErrorOf and ValueOf (base/result.h) work on it as on any Result.
template <class T>
using EncodeResult = Result<T, EncodeError>;

// Labels of the settings, as the pages show them: a refusal names its field by them.
namespace label {
inline constexpr const char* kFrequency = QT_TRANSLATE_NOOP("core", "发送频率:");
inline constexpr const char* kBreathing = QT_TRANSLATE_NOOP("core", "呼吸时间:");
inline constexpr const char* kPower = QT_TRANSLATE_NOOP("core", "发送功率:");
inline constexpr const char* kSensorCommand = QT_TRANSLATE_NOOP("core", "传感命令:");
inline constexpr const char* kDeviceModel = QT_TRANSLATE_NOOP("core", "设备型号:");
inline constexpr const char* kLineSpeed = QT_TRANSLATE_NOOP("core", "串口速率:");
inline constexpr const char* kLineParity = QT_TRANSLATE_NOOP("core", "串口效验:");
inline constexpr const char* kNodeAddress = QT_TRANSLATE_NOOP("core", "节点地址:");
inline constexpr const char* kDeviceAddress =
    QT_TRANSLATE_NOOP("core", "设备地址:");  // the liquid-level page, the NB areas
inline constexpr const char* kNetworkAddress = QT_TRANSLATE_NOOP("core", "网络地址:");
inline constexpr const char* kCollectionTime = QT_TRANSLATE_NOOP("core", "采集时间:");
inline constexpr const char* kTemperatureAlarm = QT_TRANSLATE_NOOP("core", "温度报警:");
inline constexpr const char* kHumidityAlarm = QT_TRANSLATE_NOOP("core", "湿度报警:");
inline constexpr const char* kSmokeServer = "ip:";
inline constexpr const char* kLevelServer = QT_TRANSLATE_NOOP("core", "ip地址:");
inline constexpr const char* kRemotePort = QT_TRANSLATE_NOOP("core", "远程端口:");
inline constexpr const char* kPeriod = QT_TRANSLATE_NOOP("core", "周期(分钟):");
inline constexpr const char* kPowerOnTime = QT_TRANSLATE_NOOP("core", "供电时长:");
inline constexpr const char* kDeviation = QT_TRANSLATE_NOOP("core", "角度偏差:");
inline constexpr const char* kXAlarm = QT_TRANSLATE_NOOP("core", "X轴报警:");
inline constexpr const char* kYAlarm = QT_TRANSLATE_NOOP("core", "Y轴报警:");
inline constexpr const char* kZAlarm = QT_TRANSLATE_NOOP("core", "Z轴报警:");
inline constexpr const char* kCollectionFrequency = QT_TRANSLATE_NOOP("core", "采集频率:");
inline constexpr const char* kAlarmSwitch = QT_TRANSLATE_NOOP("core", "打开报警");
}  // namespace label

}  // namespace tarnwick
