/*
 * Turns a frame's type and code bytes into interface phrases, first from the kind and route tables
 * and, when these have no match, from a fixed wording or the byte in hex. The phrase functions do
 * the lookup and the name functions only flatten their result to a string, so the two forms agree.
 * The predicates at the end judge a code by its value alone, without the type.
 */
#include "monitor/frame_names.h"

#include <array>
#include <cstdio>

#include "kind/kind_table.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

// Three chars hold the two digits and the terminator snprintf writes, so 0x0A gives "0A".
std::string Hex2(std::uint8_t b) {
  std::array<char, 3> text{};
  std::snprintf(text.data(), text.size(), "%02X", b);
  return text.data();
}

CoreMessage Named(std::string_view name) {
  return CoreMessage{name, {}};
}

constexpr std::string_view kUnknownTypeFormat = QT_TRANSLATE_NOOP("core", "未知类型%1");

}  // namespace

CoreMessage FrameTypePhrase(std::uint8_t type) {
  if (const KindInfo* info = FindKindByFrameType(type)) return Named(info->name);
  return {kUnknownTypeFormat, {Hex2(type)}};
}

CoreMessage FrameCodePhrase(std::uint8_t type, std::uint8_t code) {
  // The route goes first because it depends on the type as well as the code; the switch below sees
  // the code alone.
  if (const FrameRoute* route = FindFrameRoute(type, code)) return Named(route->phrase);
  // A code its kind does not send, or a type no kind has: the code's own name.
  using namespace frame_code;
  switch (code) {
    case kReport1:
      return Named(QT_TRANSLATE_NOOP("core", "正常上报"));
    case kReport2:
      return Named(QT_TRANSLATE_NOOP("core", "烟雾报警上报"));
    case kReport3:
      return Named(QT_TRANSLATE_NOOP("core", "自检上报"));
    case kTempAlarm:
      return Named(QT_TRANSLATE_NOOP("core", "温度报警上报"));
    case kHumidityAlarm:
      return Named(QT_TRANSLATE_NOOP("core", "湿度报警上报"));
    case kWriteConfig:
      return Named(QT_TRANSLATE_NOOP("core", "写配置"));
    case kReadConfig:
      return Named(QT_TRANSLATE_NOOP("core", "读配置"));
    case kReadVersion:
      return Named(QT_TRANSLATE_NOOP("core", "读版本"));
    case kReboot:
      return Named(QT_TRANSLATE_NOOP("core", "复位"));
    case kEnterUpgrade:
      return Named(QT_TRANSLATE_NOOP("core", "进入升级"));
    case kPowerTest:
      return Named(QT_TRANSLATE_NOOP("core", "功率测试"));
    case kSensitivityTest:
      return Named(QT_TRANSLATE_NOOP("core", "灵敏度测试"));
    case kTemperatureTest:
      return Named(QT_TRANSLATE_NOOP("core", "温度测试"));
    case kNbWriteConfig:
      return Named(QT_TRANSLATE_NOOP("core", "NB写配置"));
    case kNbReadConfig:
      return Named(QT_TRANSLATE_NOOP("core", "NB读配置"));
    case kNbReadVersion:
      return Named(QT_TRANSLATE_NOOP("core", "NB读版本"));
    case kNbReboot:
      return Named(QT_TRANSLATE_NOOP("core", "NB复位"));
    case kNbUpgrade:
      return Named(QT_TRANSLATE_NOOP("core", "NB进入升级"));
    case kNbSignal:
      return Named(QT_TRANSLATE_NOOP("core", "NB信号强度"));
    default:
      return {kUnknownCodeFormat, {Hex2(code)}};
  }
}

std::string FrameTypeName(std::uint8_t type) {
  return FrameTypePhrase(type).Text();
}

std::string FrameCodeName(std::uint8_t type, std::uint8_t code) {
  return FrameCodePhrase(type, code).Text();
}

bool IsReportCode(std::uint8_t code) {
  // A code below 0x80 counts as a report even if nothing here has a name for it; the two alarm
  // codes are let in by name.
  return code < 0x80 || code == frame_code::kTempAlarm || code == frame_code::kHumidityAlarm;
}

// The traffic hex hides payloads by this answer, so a guard-carrying code that is not listed here
// would be shown in clear.
bool CarriesGuard(std::uint8_t code) {
  return code == frame_code::kEnterUpgrade || code == frame_code::kPowerTest ||
         code == frame_code::kSensitivityTest;
}

}  // namespace tarnwick
