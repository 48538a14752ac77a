#pragma once
// Texts the upgrade dialogs show.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The file could not be opened; `reason` is the system's description.
[[nodiscard]] std::string OpenFailedText(std::string_view path, std::string_view reason);
// A block of the file could not be read.
[[nodiscard]] std::string ReadFailedText(std::string_view path, std::string_view reason);
// The file no longer has the size it had when the transfer started.
[[nodiscard]] std::string ImageChangedText(std::string_view path, std::uint64_t sizeAtStart);

// The file holds no bytes, or more than any terminal can take.
[[nodiscard]] std::string EmptyImageText(std::string_view path);
[[nodiscard]] std::string OversizeImageText(std::string_view path, std::uint64_t size);

// Where a transfer stood when it stopped: "第N块" for data block N (from 1), or "结束包".
[[nodiscard]] std::string WhereText(int block, bool endPacketOut);
// The terminal answered the end packet without confirming the image; `result` is byte 11 of
// its reply, if the reply has one.
[[nodiscard]] std::string NotConfirmedText(std::optional<std::uint8_t> result);
// Nothing came back within `limit` for the packet at `where`.
[[nodiscard]] std::string NoReplyText(std::string_view where, std::chrono::milliseconds limit);
// The port went away while the packet at `where` awaited its reply; `confirmed` of `total`
// blocks had been acknowledged.
[[nodiscard]] std::string PortLostText(std::string_view where, int confirmed, std::uint64_t total);
// "APP升级" pressed after a transfer that the terminal may still be in the middle of.
[[nodiscard]] std::string FreshModeNeededText(std::string_view where);
// A message's first line as a log line.
[[nodiscard]] std::string LogLineOf(std::string_view text);
// Log line: a verdict that came before the end packet went out was ignored.
[[nodiscard]] std::string EarlyVerdictLogText(std::string_view verdict);

// Size label: bytes / 1000 with three decimals, "12.345 kb" for 12345 bytes. Built from
// integers so that the user's locale never turns the point into a comma.
[[nodiscard]] std::string SizeLabelText(std::uint64_t size);
// Name and extension of a path, without its folder.
[[nodiscard]] std::string FileNameOf(std::string_view path);

}  // namespace tarnwick
