#pragma once
// The result of a payload encoder: the bytes, or an error that names the control it comes from.
#include <string>

#include "base/result.h"

namespace tarnwick {

struct EncodeError {
  std::string field;    // the control's label as the page shows it, e.g. "呼吸时间:"
  std::string message;  // what is wrong, for a message box
  int control = 0;      // the control id (1000, 1005, ...), 0 if none
  friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

// IsError, ErrorOf and ValueOf (base/result.h) work on it as on any Result.
template <class T>
using EncodeResult = Result<T, EncodeError>;

// Labels of the controls whose values can be refused, as the pages show them.
namespace label {
inline constexpr const char* kFrequency = "发送频率:";
inline constexpr const char* kBreathing = "呼吸时间:";
inline constexpr const char* kPower = "发送功率:";
inline constexpr const char* kSensorCommand = "传感命令:";
inline constexpr const char* kDeviceModel = "设备型号:";
inline constexpr const char* kLineSpeed = "串口速率:";
inline constexpr const char* kLineParity = "串口效验:";
inline constexpr const char* kNodeAddress = "节点地址:";
inline constexpr const char* kDeviceAddress = "设备地址:";  // the liquid-level page, the NB areas
inline constexpr const char* kNetworkAddress = "网络地址:";
inline constexpr const char* kCollectionTime = "采集时间:";
inline constexpr const char* kTemperatureAlarm = "温度报警:";
inline constexpr const char* kHumidityAlarm = "湿度报警:";
inline constexpr const char* kSmokeServer = "ip:";
inline constexpr const char* kLevelServer = "ip地址:";
inline constexpr const char* kRemotePort = "远程端口:";
inline constexpr const char* kPeriod = "周期(分钟):";
inline constexpr const char* kPowerOnTime = "供电时长:";
inline constexpr const char* kDeviation = "角度偏差:";
inline constexpr const char* kXAlarm = "X轴报警:";
inline constexpr const char* kYAlarm = "Y轴报警:";
inline constexpr const char* kZAlarm = "Z轴报警:";
}  // namespace label

}  // namespace tarnwick
