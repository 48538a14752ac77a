#pragma once
// What the liquid-level collector (0xB3, LoRa and NB sides) sends and what each frame does.
#include <cstdint>

#include "kind/frame_route.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {

// Battery and level, then a normal report's state (decode/level_report.cpp).
[[nodiscard]] ReportRow LevelReportRow(std::uint8_t code, const FrameReader& frame);

namespace kind_routes {
inline constexpr FrameRoute kLevel[] = {
    route::Report(frame_code::kReport1, QT_TRANSLATE_NOOP("core", "液位上报"), LevelReportRow),
    route::Confirmation(frame_code::kNbWriteConfig, QT_TRANSLATE_NOOP("core", "NB写配置")),
    route::Confirmation(frame_code::kNbReboot, QT_TRANSLATE_NOOP("core", "NB复位")),
    route::Confirmation(frame_code::kNbUpgrade, QT_TRANSLATE_NOOP("core", "NB进入升级")),
    route::Confirmation(frame_code::kWriteConfig, QT_TRANSLATE_NOOP("core", "写配置")),
    route::Confirmation(frame_code::kReboot, QT_TRANSLATE_NOOP("core", "复位")),
    route::Confirmation(frame_code::kEnterUpgrade, QT_TRANSLATE_NOOP("core", "进入升级")),
    route::Config(frame_code::kNbReadConfig, RadioSide::Nb, QT_TRANSLATE_NOOP("core", "NB读配置")),
    route::VersionText(frame_code::kNbReadVersion, RadioSide::Nb,
                       QT_TRANSLATE_NOOP("core", "NB读版本")),
    route::Config(frame_code::kReadConfig, RadioSide::Lora, QT_TRANSLATE_NOOP("core", "读配置")),
    route::VersionText(frame_code::kReadVersion, RadioSide::Lora,
                       QT_TRANSLATE_NOOP("core", "读版本")),
};
}  // namespace kind_routes

}  // namespace tarnwick
