#pragma once
// Columns of the four record lists (id 1010), in order, with their widths in pixels. The
// temperature/humidity, smoke and angle lists are left-aligned, the liquid-level list centred.
#include "widgets/record_list_model.h"

namespace tarnwick::record_columns {

// An upload time as rows show it, with the widest digit everywhere; the time column is at
// least as wide as this text needs in the list's font, so the seconds are never cut.
inline constexpr char kWidestTime[] = "8888-88-88 88:88:88:888";

inline constexpr RecordColumn kHumidity[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 80},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 120, kWidestTime},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "温度"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "湿度"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "状态"), 96}};
inline constexpr RecordColumn kSmoke[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 180, kWidestTime},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 135},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "状态"), 135}};
inline constexpr RecordColumn kAngle[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 180, kWidestTime},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 135},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "倾斜度"), 135}};
inline constexpr RecordColumn kLevel[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 120, kWidestTime},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "压力/液位值"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "状态"), 115}};

inline constexpr Qt::Alignment kHumidityAlignment = Qt::AlignLeft;
inline constexpr Qt::Alignment kSmokeAlignment = Qt::AlignLeft;
inline constexpr Qt::Alignment kAngleAlignment = Qt::AlignLeft;
inline constexpr Qt::Alignment kLevelAlignment = Qt::AlignHCenter;

}  // namespace tarnwick::record_columns
