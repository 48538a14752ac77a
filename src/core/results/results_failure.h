#pragma once
// Why the results store could not do what it was asked: a short message for the user and the
// database's own words (or the system's) for the log and the message's details.
#include <string>
#include <string_view>

#include "base/result.h"
#include "text/core_message.h"
#include "text/translate_noop.h"

namespace tarnwick {

struct ResultsFailure {
  CoreMessage message;  // short, for the user
  std::string reason;   // the database's (or system's) error text
  friend bool operator==(const ResultsFailure&, const ResultsFailure&) = default;
};

using ResultsStatus = Result<void, ResultsFailure>;

inline constexpr std::string_view kResultsNoFolderText =
    QT_TRANSLATE_NOOP("core", "找不到存放结果数据库的文件夹");
inline constexpr std::string_view kResultsFolderFailedText =
    QT_TRANSLATE_NOOP("core", "无法创建结果数据库文件夹");
inline constexpr std::string_view kResultsOpenFailedText =
    QT_TRANSLATE_NOOP("core", "无法打开结果数据库");
inline constexpr std::string_view kResultsNewerText =
    QT_TRANSLATE_NOOP("core", "结果数据库来自较新版本的程序，请升级本程序");
inline constexpr std::string_view kResultsForeignText =
    QT_TRANSLATE_NOOP("core", "该文件不是结果数据库");
inline constexpr std::string_view kResultsNotOpenText =
    QT_TRANSLATE_NOOP("core", "结果数据库未打开");
inline constexpr std::string_view kResultsRecordFailedText =
    QT_TRANSLATE_NOOP("core", "保存本件结果失败");
// The station stops with this when a unit's result cannot be saved; %1 is why.
inline constexpr std::string_view kResultsRecordFailedFormat =
    QT_TRANSLATE_NOOP("core", "保存本件结果失败：%1");
inline constexpr std::string_view kResultsQueryFailedText =
    QT_TRANSLATE_NOOP("core", "读取产线结果失败");

}  // namespace tarnwick
