/*
 * Message texts for refusals and warnings about profile files and unit lists, each marked for
 * translation under the "core" context. QT_TRANSLATE_NOOP leaves the literal as it is, so a
 * constant holds the source text that a translation is looked up by, and rewording one cuts it off
 * from its existing translations. The numbered places are filled by position, so whoever builds a
 * message must give its arguments in the order of their numbers.
 */
#pragma once
// Messages about a profile file with its keys, values or path inside.
#include <string_view>

#include "text/translate_noop.h"

namespace tarnwick {

inline constexpr std::string_view kProfileKeyMissingFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 %1 缺失");
// %1 is the key, %2 one of the kWanted words at the end of this header.
inline constexpr std::string_view kProfileWrongTypeFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 %1 类型不对，应为%2");
inline constexpr std::string_view kProfileUnknownKeyFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 %1 是未知的键");
inline constexpr std::string_view kProfileRepeatedKeyFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 %1 出现了两次");
inline constexpr std::string_view kProfileUnknownKindFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 kind 未知：%1");
// %1 is the kind the file names, %2 the kind needed; swapped, the message would still read well
// but say the opposite.
inline constexpr std::string_view kProfileOtherKindFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 kind 是 %1，这里需要 %2");
inline constexpr std::string_view kProfileFormatVersionFormat =
    QT_TRANSLATE_NOOP("core", "配置文件的 format_version 不受支持：%1（支持 %2）");
inline constexpr std::string_view kProfileSaveFailedFormat =
    QT_TRANSLATE_NOOP("core", "保存配置文件失败：%1");
inline constexpr std::string_view kProfileUnreadableFormat =
    QT_TRANSLATE_NOOP("core", "无法读取配置文件 %1");
inline constexpr std::string_view kUnitListQuotesFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表第 %1 行含有引号，请去掉引号");
inline constexpr std::string_view kUnitListUnknownColumnFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表的列 %1 不是已知的键");
inline constexpr std::string_view kUnitListRepeatedColumnFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表的列 %1 重复");
// Row number, values found, values due: row 3 with 5 values under 6 columns takes 3, 5, 6.
inline constexpr std::string_view kUnitListValueCountFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表第 %1 行有 %2 个值，应为 %3 个");
inline constexpr std::string_view kUnitListUnreadableFormat =
    QT_TRANSLATE_NOOP("core", "无法读取逐台列表 %1");
inline constexpr std::string_view kUnitListUsedUpFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表已用完：只有 %1 台");
inline constexpr std::string_view kUnitListNoSectionFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表的列 %1 在配置中没有对应的部分");

// Warnings: a file written before a setting existed still loads, saying what it lacked.
inline constexpr std::string_view kProfileKeyDefaultedFormat =
    QT_TRANSLATE_NOOP("core", "配置文件缺少 %1，已取页面默认值：%2");
inline constexpr std::string_view kUnitListShortRowFormat =
    QT_TRANSLATE_NOOP("core", "逐台列表第 %1 行缺少 %2，沿用配置中的值");

// What a key should hold, for kProfileWrongTypeFormat.
inline constexpr char kWantedTextWord[] = QT_TRANSLATE_NOOP("core", "文字");
inline constexpr char kWantedBooleanWord[] = QT_TRANSLATE_NOOP("core", "true 或 false");
inline constexpr char kWantedIntegerWord[] = QT_TRANSLATE_NOOP("core", "整数");
inline constexpr char kWantedObjectWord[] = QT_TRANSLATE_NOOP("core", "JSON 对象");

}  // namespace tarnwick
