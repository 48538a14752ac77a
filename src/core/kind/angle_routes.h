#pragma once
// What the angle terminal (0xB2) sends and what each frame does.
#include <cstdint>

#include "kind/frame_route.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {

// Report 0x01: battery, then the tilt; 0x02: the angle first, battery second
// (decode/angle_report.cpp).
[[nodiscard]] ReportRow TiltReportRow(std::uint8_t code, const FrameReader& frame);
[[nodiscard]] ReportRow AngleReportRow(std::uint8_t code, const FrameReader& frame);

namespace kind_routes {
inline constexpr FrameRoute kAngle[] = {
    route::Report(frame_code::kReport1, QT_TRANSLATE_NOOP("core", "倾斜上报"), TiltReportRow),
    route::Report(frame_code::kReport2, QT_TRANSLATE_NOOP("core", "角度上报"), AngleReportRow),
    route::Confirmation(frame_code::kWriteConfig, QT_TRANSLATE_NOOP("core", "写配置")),
    route::Config(frame_code::kReadConfig, RadioSide::Lora, QT_TRANSLATE_NOOP("core", "读配置")),
    route::ConnectVersion(frame_code::kReadVersion, QT_TRANSLATE_NOOP("core", "读版本")),
};
}  // namespace kind_routes

}  // namespace tarnwick
