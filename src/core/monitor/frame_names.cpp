#include "monitor/frame_names.h"

#include <array>
#include <cstdio>

#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

std::string Hex2(std::uint8_t b) {
  std::array<char, 3> text{};
  std::snprintf(text.data(), text.size(), "%02X", b);
  return text.data();
}

}  // namespace

std::string FrameTypeName(std::uint8_t type) {
  switch (type) {
    case frame_type::kHumidity:
      return "温湿度";
    case frame_type::kSmoke:
      return "烟感";
    case frame_type::kAngle:
      return "倾角";
    case frame_type::kLevel:
      return "液位采集器";
    case frame_type::kVibration:
      return "震动";
    default:
      return "未知类型" + Hex2(type);
  }
}

std::string FrameCodeName(std::uint8_t type, std::uint8_t code) {
  using namespace frame_code;
  using namespace frame_type;
  switch (code) {
    case kReport1:
      if (type == kSmoke) return "心跳上报";
      if (type == kAngle) return "倾斜上报";
      if (type == kLevel) return "液位上报";
      return "正常上报";
    case kReport2:
      return type == kAngle ? "角度上报" : "烟雾报警上报";
    case kReport3:
      return "自检上报";
    case kTempAlarm:
      return "温度报警上报";
    case kHumidityAlarm:
      return "湿度报警上报";
    case kWriteConfig:
      return type == kVibration ? "写参数" : "写配置";
    case kReadConfig:
      return type == kVibration ? "读参数" : "读配置";
    case kReadVersion:
      return "读版本";
    case kReboot:
      return type == kHumidity ? "重启" : "复位";
    case kEnterUpgrade:
      return "进入升级";
    case kPowerTest:
      return "功率测试";
    case kSensitivityTest:
      return "灵敏度测试";
    case kTemperatureTest:
      return "温度测试";
    case kNbWriteConfig:
      return "NB写配置";
    case kNbReadConfig:
      return "NB读配置";
    case kNbReadVersion:
      return "NB读版本";
    case kNbReboot:
      return type == kSmoke ? "NB重启" : "NB复位";
    case kNbUpgrade:
      return type == kSmoke ? "NB固件升级" : "NB进入升级";
    case kNbSignal:
      return "NB信号强度";
    default:
      return "代码" + Hex2(code);
  }
}

bool IsReportCode(std::uint8_t code) {
  return code < 0x80 || code == frame_code::kTempAlarm || code == frame_code::kHumidityAlarm;
}

bool CarriesGuard(std::uint8_t code) {
  return code == frame_code::kEnterUpgrade || code == frame_code::kPowerTest ||
         code == frame_code::kSensitivityTest;
}

}  // namespace tarnwick
