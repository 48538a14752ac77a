#include "decode/report_rows.h"

#include <string>
#include <utility>

#include "decode/value_text.h"
#include "protocol/frame_types.h"
#include "protocol/radio_block.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

namespace c = frame_code;

// Report payload offsets.
constexpr std::size_t kFirstField = 0;
constexpr std::size_t kSecondField = 2;
constexpr std::size_t kThirdField = 4;

std::string HumidityState(std::uint8_t code) {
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

std::string SmokeState(std::uint8_t code) {
  switch (code) {
    case c::kReport2:
      return QT_TRANSLATE_NOOP("core", "烟雾报警");
    case c::kReport3:
      return QT_TRANSLATE_NOOP("core", "设备自检");
    default:
      return QT_TRANSLATE_NOOP("core", "正常心跳");
  }
}

bool IsAlarm(Handler handler, std::uint8_t code) {
  return (handler == Handler::HumidityReport &&
          (code == c::kTempAlarm || code == c::kHumidityAlarm)) ||
         (handler == Handler::SmokeReport && code == c::kReport2);
}

}  // namespace

void AppendReport(Handler handler, std::uint8_t code, const FrameReader& frame,
                  const DecodeContext& context, std::vector<Effect>& out) {
  std::vector<std::string> cells{FormatAddress8(frame.Address()), FormatUploadTime(context.now)};
  Page page = Page::Humidity;
  // The state word, where the row has one, is its last cell.
  bool stateWord = true;
  switch (handler) {
    case Handler::HumidityReport:
      cells.push_back(FormatBattery(frame.U16Be(kFirstField)));
      cells.push_back(FormatTemperature(frame.U16Be(kSecondField)));
      cells.push_back(FormatHumidity(frame.U16Be(kThirdField)));
      cells.push_back(HumidityState(code));
      break;
    case Handler::SmokeReport:
      page = Page::Smoke;
      cells.push_back(FormatBattery(frame.U16Be(kFirstField)));
      cells.push_back(SmokeState(code));
      break;
    case Handler::AngleReport1:
      page = Page::Angle;
      stateWord = false;
      cells.push_back(FormatBattery(frame.U16Be(kFirstField)));
      cells.push_back(FormatInt(frame.U16Be(kSecondField)));
      break;
    case Handler::AngleReport2:
      // Angle first, battery second: the opposite order of report 0x01.
      page = Page::Angle;
      stateWord = false;
      cells.push_back(FormatBattery(frame.U16Be(kSecondField)));
      cells.push_back(FormatAngle(frame.U16Be(kFirstField)));
      break;
    case Handler::LevelReport:
      page = Page::Level;
      cells.push_back(FormatBattery(frame.U16Be(kFirstField)));
      cells.push_back(FormatLevel(frame.U16Be(kSecondField)));
      cells.push_back(QT_TRANSLATE_NOOP("core", "正常上报"));
      break;
    default:
      return;
  }
  const std::uint32_t words = stateWord ? 1U << (cells.size() - 1) : 0U;
  out.push_back(effect::InsertRow{page, std::move(cells), words});

  if (IsAlarm(handler, code)) {
    if (context.portOpen) {
      const auto address = frame.AddressBytes();
      const auto ack = AlarmAck(address);
      out.push_back(effect::WriteBytes{{ack.begin(), ack.end()}});
    }
  } else if (handler == Handler::HumidityReport && code == c::kTemperatureTest) {
    out.push_back(effect::SetStatus{kSuccessful});
  }
}

}  // namespace tarnwick
