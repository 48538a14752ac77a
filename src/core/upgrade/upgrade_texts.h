#pragma once
// Texts the upgrade dialogs show.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

inline constexpr std::string_view kPathEmptyText =
    QT_TRANSLATE_NOOP("core", "打开文件的路径不正确,或不能为空！");
inline constexpr std::string_view kUpgradeSucceededText =
    QT_TRANSLATE_NOOP("core", "升级成功，等待从新启动");
inline constexpr std::string_view kCheckFailedText =
    QT_TRANSLATE_NOOP("core", "校验错误,升级失败!");
inline constexpr std::string_view kStopSucceededText =
    QT_TRANSLATE_NOOP("core", "停止下载程序成功！");

inline constexpr std::string_view kPortClosedText =
    QT_TRANSLATE_NOOP("core", "串口没有打开，请先在串口配置页打开串口！");

// Messages with data inside; %1.. are filled by the functions below.
inline constexpr std::string_view kOpenFailedFormat =
    QT_TRANSLATE_NOOP("core", "打开文件失败: %1\n%2");
inline constexpr std::string_view kImageChangedFormat = QT_TRANSLATE_NOOP(
    "core", "读取文件失败: %1\n文件在升级过程中被改动(开始时为 %2 字节), 升级已停止");
inline constexpr std::string_view kReadFailedFormat =
    QT_TRANSLATE_NOOP("core", "读取文件失败: %1\n%2");
inline constexpr std::string_view kEmptyImageFormat =
    QT_TRANSLATE_NOOP("core", "文件是空的(0 字节)，不能用于升级: %1");
inline constexpr std::string_view kOversizeImageFormat =
    QT_TRANSLATE_NOOP("core", "文件太大(%1 字节)，升级文件最大 16 MB: %2");
inline constexpr std::string_view kBlockWhereFormat = QT_TRANSLATE_NOOP("core", "第%1块");
inline constexpr std::string_view kEndPacketWhereText = QT_TRANSLATE_NOOP("core", "结束包");
inline constexpr std::string_view kNotConfirmedFormat = QT_TRANSLATE_NOOP(
    "core",
    "终端没有确认新程序(结果字节为 0x%1)。\n请重启终端并查看其版本号；若仍是旧版本，让终端重新进入"
    "升级模式后再升级。");
inline constexpr std::string_view kNotConfirmedNoResultFormat =
    QT_TRANSLATE_NOOP("core",
                      "终端没有确认新程序(回复中没有结果字节)"
                      "。\n请重启终端并查看其版本号；若仍是旧版本，让终端重新进入"
                      "升级模式后再升级。");
inline constexpr std::string_view kNoReplyFormat = QT_TRANSLATE_NOOP(
    "core",
    "%1发出后 %2 秒内没有回复，升级已停止。\n请让终端重新进入升级模式，再按\"APP升级\"从头开始。");
inline constexpr std::string_view kPortLostFormat =
    QT_TRANSLATE_NOOP("core",
                      "串口已断开，升级在%1中止(终端已确认 %2 块，共 %3 "
                      "块)。\n请重新打开串口，让终端重新进入升级模式，"
                      "再按\"APP升级\"从头开始。");
inline constexpr std::string_view kFreshModeNeededFormat =
    QT_TRANSLATE_NOOP("core",
                      "上次升级在%1中断，终端可能还停在升级中途，不会接受从第1块重新开始的升级。\n"
                      "请先让终端重新进入升级模式(烟感页\"NB FOTA\")，再按\"APP升级\"。");
inline constexpr std::string_view kEarlyVerdictLogFormat =
    QT_TRANSLATE_NOOP("core", ">升级: 结束包发出前收到%1，已忽略");
inline constexpr std::string_view kEndReplyVerdictText =
    QT_TRANSLATE_NOOP("core", "终端的结束回复(06)");

// The file could not be opened; `reason` is the system's description.
[[nodiscard]] CoreMessage OpenFailedText(std::string_view path, std::string_view reason);
// A block of the file could not be read.
[[nodiscard]] CoreMessage ReadFailedText(std::string_view path, std::string_view reason);
// The file no longer has the size it had when the transfer started.
[[nodiscard]] CoreMessage ImageChangedText(std::string_view path, std::uint64_t sizeAtStart);

// The file holds no bytes, or more than any terminal can take.
[[nodiscard]] CoreMessage EmptyImageText(std::string_view path);
[[nodiscard]] CoreMessage OversizeImageText(std::string_view path, std::uint64_t size);

// Where a transfer stood when it stopped: "第N块" for data block N (from 1), or "结束包".
[[nodiscard]] CoreMessage WhereText(int block, bool endPacketOut);
// The terminal answered the end packet without confirming the image; `result` is byte 11 of
// its reply, if the reply has one.
[[nodiscard]] CoreMessage NotConfirmedText(std::optional<std::uint8_t> result);
// Nothing came back within `limit` for the packet at `where`.
[[nodiscard]] CoreMessage NoReplyText(CoreMessage where, std::chrono::milliseconds limit);
// The port went away while the packet at `where` awaited its reply; `confirmed` of `total`
// blocks had been acknowledged.
[[nodiscard]] CoreMessage PortLostText(CoreMessage where, int confirmed, std::uint64_t total);
// "APP升级" pressed after a transfer that the terminal may still be in the middle of.
[[nodiscard]] CoreMessage FreshModeNeededText(CoreMessage where);
// Log line: a verdict that came before the end packet went out was ignored (the core's words
// for it, or what the terminal sent as data).
[[nodiscard]] CoreMessage EarlyVerdictLogText(CoreMessage verdict);

// Size label: bytes / 1000 with three decimals, "12.345 kb" for 12345 bytes. Built from
// integers so that the user's locale never turns the point into a comma.
[[nodiscard]] std::string SizeLabelText(std::uint64_t size);
// Name and extension of a path, without its folder.
[[nodiscard]] std::string FileNameOf(std::string_view path);

}  // namespace tarnwick
