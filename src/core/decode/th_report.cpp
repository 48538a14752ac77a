// The temperature/humidity terminal's reports.
#include <string>

#include "decode/frame_reader.h"
#include "decode/value_text.h"
#include "kind/th_routes.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

namespace c = frame_code;

constexpr std::size_t kBattery = 0;
constexpr std::size_t kTemperature = 2;
constexpr std::size_t kHumidity = 4;

std::string State(std::uint8_t code) {
  switch (code) {
    case c::kTempAlarm:
      return QT_TRANSLATE_NOOP("core", "温度报警");
    case c::kHumidityAlarm:
      return QT_TRANSLATE_NOOP("core", "湿度报警");
    case c::kTemperatureTest:
      return QT_TRANSLATE_NOOP("core", "测试数据");
    default:
      return QT_TRANSLATE_NOOP("core", "正常上报");
  }
}

// Keep in step with State: both alarm codes are acknowledged, the test code sets the success
// status, and other codes add just the row.
ReportFollowUp FollowUp(std::uint8_t code) {
  if (code == c::kTempAlarm || code == c::kHumidityAlarm) return ReportFollowUp::AcknowledgeAlarm;
  if (code == c::kTemperatureTest) return ReportFollowUp::Successful;
  return ReportFollowUp::None;
}

}  // namespace

// State comes last because AppendReport marks the last cell as the state word. Raw 0xFFF6 for the
// temperature is ten tenths below zero and shows "-1.0℃"; humidity is unsigned, so 605 shows
// "60.5RH".
ReportRow ThReportRow(std::uint8_t code, const FrameReader& frame) {
  return {{FormatBattery(frame.U16Be(kBattery)), FormatTemperature(frame.U16Be(kTemperature)),
           FormatHumidity(frame.U16Be(kHumidity)), State(code)},
          true,
          FollowUp(code)};
}

}  // namespace tarnwick
