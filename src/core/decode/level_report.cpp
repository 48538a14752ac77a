// The liquid-level collector's report.
#include "decode/frame_reader.h"
#include "decode/value_text.h"
#include "kind/level_routes.h"
#include "text/translate_noop.h"

namespace tarnwick {
namespace {

// Both constants are payload offsets passed to U16Be.
constexpr std::size_t kBattery = 0;
constexpr std::size_t kLevel = 2;

}  // namespace

// Each code gets the same state text, so the parameter stays unnamed. Raw values 36 and 1500 show
// as "3.6v" and "1.500m".
ReportRow LevelReportRow(std::uint8_t /*code*/, const FrameReader& frame) {
  return {{FormatBattery(frame.U16Be(kBattery)), FormatLevel(frame.U16Be(kLevel)),
           QT_TRANSLATE_NOOP("core", "正常上报")}};
}

}  // namespace tarnwick
