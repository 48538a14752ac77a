/*
 * Ties each frame code of this kind to a handling and a translatable name, in a table built at
 * compile time. The kind's row in the kind table holds a span of it, and FindFrameRoute searches
 * that span by code once the frame type has chosen the kind.
 */
#pragma once
// What the smoke terminal (0xB1, LoRa and NB sides) sends and what each frame does.
#include <cstdint>

#include "kind/frame_route.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {

// Battery, then the state the code stands for (decode/smoke_report.cpp).
[[nodiscard]] ReportRow SmokeReportRow(std::uint8_t code, const FrameReader& frame);

namespace kind_routes {
// The three reports share one row function, which tells them apart by the code it is given. Each
// command in this kind's page rows has its reply code here; a new command needs an entry too, or
// the decoder ignores its answer.
inline constexpr FrameRoute kSmoke[] = {
    route::Report(frame_code::kReport1, QT_TRANSLATE_NOOP("core", "心跳上报"), SmokeReportRow),
    route::Report(frame_code::kReport2, QT_TRANSLATE_NOOP("core", "烟雾报警上报"), SmokeReportRow),
    route::Report(frame_code::kReport3, QT_TRANSLATE_NOOP("core", "自检上报"), SmokeReportRow),
    route::Confirmation(frame_code::kNbWriteConfig, QT_TRANSLATE_NOOP("core", "NB写配置")),
    route::Confirmation(frame_code::kNbReboot, QT_TRANSLATE_NOOP("core", "NB重启")),
    route::Confirmation(frame_code::kWriteConfig, QT_TRANSLATE_NOOP("core", "写配置")),
    route::Config(frame_code::kNbReadConfig, RadioSide::Nb, QT_TRANSLATE_NOOP("core", "NB读配置")),
    route::VersionText(frame_code::kNbReadVersion, RadioSide::Nb,
                       QT_TRANSLATE_NOOP("core", "NB读版本")),
    route::OpenSerialUpgrade(frame_code::kNbUpgrade, QT_TRANSLATE_NOOP("core", "NB固件升级")),
    route::NbSignal(frame_code::kNbSignal, QT_TRANSLATE_NOOP("core", "NB信号强度")),
    route::Config(frame_code::kReadConfig, RadioSide::Lora, QT_TRANSLATE_NOOP("core", "读配置")),
    route::ConnectVersion(frame_code::kReadVersion, QT_TRANSLATE_NOOP("core", "读版本")),
};
}  // namespace kind_routes

}  // namespace tarnwick
