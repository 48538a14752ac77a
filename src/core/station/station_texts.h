#pragma once
// The station's own words: what it is doing, and why a unit failed or the station stopped.
#include <string_view>

namespace tarnwick {

inline constexpr std::string_view kStationStoppedText = "已停止";
inline constexpr std::string_view kStationWaitingText = "等待终端";
inline constexpr std::string_view kStationWritingText = "写入配置";
inline constexpr std::string_view kStationReadingBackText = "读回核对";
inline constexpr std::string_view kStationRemoveText = "请取下终端";
inline constexpr std::string_view kStationPassText = "合格";
inline constexpr std::string_view kStationFailText = "不合格";

// Why a unit failed.
inline constexpr std::string_view kWriteNoAnswerText = "写入配置无应答";
inline constexpr std::string_view kReadBackNoAnswerText = "读回配置无应答";
inline constexpr std::string_view kSendFailedText = "命令未能发出";
inline constexpr std::string_view kPortLostText = "串口已断开";

// Why the station stopped by itself.
inline constexpr std::string_view kStoppedPortLostText = "串口已断开，产线模式已停止";
inline constexpr std::string_view kStoppedListUsedUpText = "逐台列表已用完，产线模式已停止";

}  // namespace tarnwick
