// The angle terminal's two reports; neither has a state.
#include "decode/frame_reader.h"
#include "decode/value_text.h"
#include "kind/angle_routes.h"

namespace tarnwick {
namespace {

constexpr std::size_t kFirstField = 0;
constexpr std::size_t kSecondField = 2;

}  // namespace

ReportRow TiltReportRow(std::uint8_t /*code*/, const FrameReader& frame) {
  return {{FormatBattery(frame.U16Be(kFirstField)), FormatInt(frame.U16Be(kSecondField))}, false};
}

ReportRow AngleReportRow(std::uint8_t /*code*/, const FrameReader& frame) {
  // Angle first, battery second: the opposite order of report 0x01.
  return {{FormatBattery(frame.U16Be(kSecondField)), FormatAngle(frame.U16Be(kFirstField))}, false};
}

}  // namespace tarnwick
