#pragma once
// What the shared results server's client says: why it cannot connect or send, and how the
// sending stands.
#include <string_view>

#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

inline constexpr std::string_view kServerConnectFailedText =
    QT_TRANSLATE_NOOP("core", "无法连接结果服务器");
inline constexpr std::string_view kServerPasswordGivenText = QT_TRANSLATE_NOOP(
    "core", "结果服务器的连接串不能含密码，请把密码写入 ~/.pgpass（或 PGPASSFILE 指定的文件）");
inline constexpr std::string_view kServerNotInitialisedText = QT_TRANSLATE_NOOP(
    "core", "结果服务器尚未初始化，请以数据库所有者运行 tarnwick-cli results init-server");
inline constexpr std::string_view kServerNewerText =
    QT_TRANSLATE_NOOP("core", "结果服务器来自较新版本的程序，请升级本程序");
inline constexpr std::string_view kServerInitFailedText =
    QT_TRANSLATE_NOOP("core", "无法初始化结果服务器");
inline constexpr std::string_view kServerSendFailedText =
    QT_TRANSLATE_NOOP("core", "上传结果到服务器失败");
inline constexpr std::string_view kServerQueryFailedText =
    QT_TRANSLATE_NOOP("core", "读取结果服务器失败");
// The server took the unit as a command but refused what it holds (a value it cannot store).
inline constexpr std::string_view kServerRefusedUnitText =
    QT_TRANSLATE_NOOP("core", "结果服务器拒收这台终端的结果");
inline constexpr std::string_view kServerReserveFailedText =
    QT_TRANSLATE_NOOP("core", "结果服务器未能分配节点地址");

// The server's state as the station window shows it: %1 is one of the two words after it, %2
// how many units wait in the local file.
inline constexpr std::string_view kServerStateFormat =
    QT_TRANSLATE_NOOP("core", "服务器: %1，%2 条待上传");
inline constexpr std::string_view kServerConnectedText = QT_TRANSLATE_NOOP("core", "已连接");
inline constexpr std::string_view kServerDisconnectedText = QT_TRANSLATE_NOOP("core", "未连接");

// What the log says as sending goes on: the server as shown (no password); why it is away
// (the short message, then the server's words).
inline constexpr std::string_view kServerConnectedFormat =
    QT_TRANSLATE_NOOP("core", "已连接结果服务器 %1");
inline constexpr std::string_view kServerLostFormat =
    QT_TRANSLATE_NOOP("core", "结果服务器不可用（%1：%2），结果暂存本机，稍后上传");
inline constexpr std::string_view kServerBacklogEmptyText =
    QT_TRANSLATE_NOOP("core", "暂存的结果已全部上传到服务器");
// A unit passed here with an address another station had given a passed unit while this one
// could not reach the server. %1 the kind, %2 the address, %3 the unit's id.
inline constexpr std::string_view kServerAddressConflictFormat = QT_TRANSLATE_NOOP(
    "core", "地址冲突：%1 节点地址 %2 已由另一工位分配给合格的终端（本件编号 %3）");
// The server refused a unit for what it holds (not because it was away): it stays in the local
// file, marked, and the units after it go on. %1 the unit's id, %2 the server's words.
inline constexpr std::string_view kServerUnitRefusedFormat = QT_TRANSLATE_NOOP(
    "core",
    "结果服务器拒收了一台终端的结果（编号 %1：%2），它保留在本机文件中，其后的结果照常上传");
// Addresses cannot be reserved on the server (%1 why); the station counts on by itself.
inline constexpr std::string_view kServerNoAddressFormat =
    QT_TRANSLATE_NOOP("core", "结果服务器未能分配节点地址（%1），本工位按自己的计数继续");

// Whether a line of the sender's log tells of trouble (the log shows it as an error): the
// server away, an address clash, a unit refused, no address given.
[[nodiscard]] inline bool IsServerTrouble(const CoreMessage& line) {
  return line.format == kServerLostFormat || line.format == kServerAddressConflictFormat ||
         line.format == kServerUnitRefusedFormat || line.format == kServerNoAddressFormat;
}

}  // namespace tarnwick
