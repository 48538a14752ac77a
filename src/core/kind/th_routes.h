#pragma once
// What the temperature/humidity terminal (0xB0) sends and what each frame does.
#include <cstdint>

#include "kind/frame_route.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {

// Battery, temperature and humidity, then the state the code stands for (decode/th_report.cpp).
[[nodiscard]] ReportRow ThReportRow(std::uint8_t code, const FrameReader& frame);

namespace kind_routes {
inline constexpr FrameRoute kTh[] = {
    route::Report(frame_code::kReport1, QT_TRANSLATE_NOOP("core", "正常上报"), ThReportRow),
    route::Report(frame_code::kTempAlarm, QT_TRANSLATE_NOOP("core", "温度报警上报"), ThReportRow),
    route::Report(frame_code::kHumidityAlarm, QT_TRANSLATE_NOOP("core", "湿度报警上报"),
                  ThReportRow),
    route::Report(frame_code::kTemperatureTest, QT_TRANSLATE_NOOP("core", "温度测试"), ThReportRow),
    route::WriteAddOne(frame_code::kWriteConfig, QT_TRANSLATE_NOOP("core", "写配置")),
    route::Config(frame_code::kReadConfig, RadioSide::Lora, QT_TRANSLATE_NOOP("core", "读配置")),
    route::ConnectVersion(frame_code::kReadVersion, QT_TRANSLATE_NOOP("core", "读版本")),
    route::Confirmation(frame_code::kReboot, QT_TRANSLATE_NOOP("core", "重启")),
    route::Confirmation(frame_code::kEnterUpgrade, QT_TRANSLATE_NOOP("core", "进入升级")),
    route::Confirmation(frame_code::kPowerTest, QT_TRANSLATE_NOOP("core", "功率测试")),
};
}  // namespace kind_routes

}  // namespace tarnwick
