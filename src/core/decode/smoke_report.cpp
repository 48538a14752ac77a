// The smoke terminal's reports: heartbeat, alarm and self-check.
#include <string>

#include "decode/frame_reader.h"
#include "decode/value_text.h"
#include "kind/smoke_routes.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

namespace c = frame_code;

constexpr std::size_t kBattery = 0;

std::string State(std::uint8_t code) {
  switch (code) {
    case c::kReport2:
      return QT_TRANSLATE_NOOP("core", "烟雾报警");
    case c::kReport3:
      return QT_TRANSLATE_NOOP("core", "设备自检");
    // Codes other than alarm and self-check read as a normal heartbeat.
    default:
      return QT_TRANSLATE_NOOP("core", "正常心跳");
  }
}

}  // namespace

// State must stay the last value, because AppendReport marks the last cell when the row has a
// state word. Only kReport2 asks for an acknowledgement; self-check and heartbeat just add their
// row.
ReportRow SmokeReportRow(std::uint8_t code, const FrameReader& frame) {
  return {{FormatBattery(frame.U16Be(kBattery)), State(code)},
          true,
          code == c::kReport2 ? ReportFollowUp::AcknowledgeAlarm : ReportFollowUp::None};
}

}  // namespace tarnwick
