#pragma once
// What the settings reader says about the file, for the log page and the command line's
// standard error. Guard values are never part of a text.
#include <string_view>

#include "text/translate_noop.h"

namespace tarnwick {

// %1 the key, %2 the value as written, %3 the default, %4 and %5 the range.
inline constexpr std::string_view kSettingMillisecondsFormat =
    QT_TRANSLATE_NOOP("core", ">设置%1的值\"%2\"无效,使用默认值%3(允许%4~%5毫秒)");
inline constexpr std::string_view kSettingCountFormat =
    QT_TRANSLATE_NOOP("core", ">设置%1的值\"%2\"无效,使用默认值%3(允许%4~%5)");
// %1 the key, %2 the value as written, %3 the default.
inline constexpr std::string_view kSettingSwitchFormat =
    QT_TRANSLATE_NOOP("core", ">设置%1的值\"%2\"无效,使用默认值%3(允许true或false)");
inline constexpr std::string_view kSettingAddressFormat =
    QT_TRANSLATE_NOOP("core", ">设置%1的值\"%2\"无效,使用默认值%3");
// %1 the key only: a guard value is not shown, neither the one written nor the default.
inline constexpr std::string_view kSettingGuardFormat =
    QT_TRANSLATE_NOOP("core", ">设置%1的值无效,使用默认值");
// %1 the file's path.
inline constexpr std::string_view kSettingsFileUnusableFormat =
    QT_TRANSLATE_NOOP("core", ">设置文件%1不是普通文件,已忽略,使用默认设置!");
// %1 the file's path, %2 the limit in MB.
inline constexpr std::string_view kSettingsFileTooLargeFormat =
    QT_TRANSLATE_NOOP("core", ">设置文件%1超过%2 MB,已忽略,使用默认设置!");

}  // namespace tarnwick
