#pragma once
// The station's own words: what it is doing, and why a unit failed or the station stopped.
#include <string_view>
#include "text/translate_noop.h"

namespace tarnwick {

inline constexpr std::string_view kStationStoppedText = QT_TRANSLATE_NOOP("core", "已停止");
inline constexpr std::string_view kStationWaitingText = QT_TRANSLATE_NOOP("core", "等待终端");
inline constexpr std::string_view kStationWritingText = QT_TRANSLATE_NOOP("core", "写入配置");
inline constexpr std::string_view kStationReadingBackText = QT_TRANSLATE_NOOP("core", "读回核对");
inline constexpr std::string_view kStationRemoveText = QT_TRANSLATE_NOOP("core", "请取下终端");
inline constexpr std::string_view kStationPassText = QT_TRANSLATE_NOOP("core", "合格");
inline constexpr std::string_view kStationFailText = QT_TRANSLATE_NOOP("core", "不合格");

// Why a unit failed.
inline constexpr std::string_view kWriteNoAnswerText = QT_TRANSLATE_NOOP("core", "写入配置无应答");
inline constexpr std::string_view kReadBackNoAnswerText =
    QT_TRANSLATE_NOOP("core", "读回配置无应答");
inline constexpr std::string_view kSendFailedText = QT_TRANSLATE_NOOP("core", "命令未能发出");
inline constexpr std::string_view kPortLostText = QT_TRANSLATE_NOOP("core", "串口已断开");

// Why the station does not start.
inline constexpr std::string_view kAddressHeldFormat =
    QT_TRANSLATE_NOOP("core", "节点地址 %1 已分配给一台合格的终端");
inline constexpr std::string_view kListAllUsedText =
    QT_TRANSLATE_NOOP("core", "逐台列表的每一行都已用过");

// Why the station stopped by itself.
inline constexpr std::string_view kStoppedPortLostText =
    QT_TRANSLATE_NOOP("core", "串口已断开，产线模式已停止");
inline constexpr std::string_view kStoppedListUsedUpText =
    QT_TRANSLATE_NOOP("core", "逐台列表已用完，产线模式已停止");
inline constexpr std::string_view kStoppedAddressHeldFormat =
    QT_TRANSLATE_NOOP("core", "节点地址 %1 已分配给一台合格的终端，产线模式已停止");

}  // namespace tarnwick
