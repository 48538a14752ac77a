#pragma once
// Texts the upgrade dialogs show.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr std::string_view kPathEmptyText = "打开文件的路径不正确,或不能为空！";
inline constexpr std::string_view kUpgradeSucceededText = "升级成功，等待从新启动";
inline constexpr std::string_view kCheckFailedText = "校验错误,升级失败!";
inline constexpr std::string_view kStopSucceededText = "停止下载程序成功！";

// The file could not be opened; `reason` is the system's description.
[[nodiscard]] std::string OpenFailedText(std::string_view path, std::string_view reason);
// A block of the file could not be read.
[[nodiscard]] std::string ReadFailedText(std::string_view path, std::string_view reason);
// The file no longer has the size it had when the transfer started.
[[nodiscard]] std::string ImageChangedText(std::string_view path, std::uint64_t sizeAtStart);

// Size label: bytes / 1000 with three decimals, "12.345 kb" for 12345 bytes. Built from
// integers so that the user's locale never turns the point into a comma.
[[nodiscard]] std::string SizeLabelText(std::uint64_t size);
// Name and extension of a path, without its folder.
[[nodiscard]] std::string FileNameOf(std::string_view path);

}  // namespace tarnwick
