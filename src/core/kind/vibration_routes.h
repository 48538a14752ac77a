#pragma once
// What the vibration terminal (0xB5) sends and what each frame does. Its reports (0x01) and its
// upgrade answer (0xE5) have no route on purpose: they are not shown.
#include "kind/frame_route.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick::kind_routes {

// Its parameters come back with the write as well as with the read.
inline constexpr FrameRoute kVibration[] = {
    route::Config(frame_code::kWriteConfig, RadioSide::Lora, QT_TRANSLATE_NOOP("core", "写参数")),
    route::Config(frame_code::kReadConfig, RadioSide::Lora, QT_TRANSLATE_NOOP("core", "读参数")),
    route::VersionText(frame_code::kReadVersion, RadioSide::Lora,
                       QT_TRANSLATE_NOOP("core", "读版本")),
    route::Confirmation(frame_code::kReboot, QT_TRANSLATE_NOOP("core", "复位")),
    route::Confirmation(frame_code::kPowerTest, QT_TRANSLATE_NOOP("core", "功率测试")),
    route::Confirmation(frame_code::kSensitivityTest, QT_TRANSLATE_NOOP("core", "灵敏度测试")),
};

}  // namespace tarnwick::kind_routes
