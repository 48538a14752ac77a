#pragma once
// Command ids of the text toolbar and of the record lists' context menu.
#include "decode/effects.h"

namespace tarnwick::command {

inline constexpr int kSerialSetup = 32775;   // "串口"
inline constexpr int kLogPage = 32784;       // "调试"
inline constexpr int kHumidity = 32776;      // "温度"
inline constexpr int kSmoke = 32777;         // "烟感"
inline constexpr int kAngle = 32782;         // "倾角"
inline constexpr int kLevel = 32787;         // "采集器"
inline constexpr int kVibration = 32789;     // "震动"
inline constexpr int kHelp = 57670;          // "帮助"
inline constexpr int kExit = 32780;          // "退出"
inline constexpr int kClearRecords = 32785;  // "清除记录"

// The page a command shows, or -1 for the commands that show no page.
constexpr int PageOfCommand(int id) {
  switch (id) {
    case kLogPage:
      return static_cast<int>(Page::Log);
    case kHumidity:
      return static_cast<int>(Page::Humidity);
    case kSmoke:
      return static_cast<int>(Page::Smoke);
    case kAngle:
      return static_cast<int>(Page::Angle);
    case kLevel:
      return static_cast<int>(Page::Level);
    case kVibration:
      return static_cast<int>(Page::Vibration);
    default:
      return -1;
  }
}

}  // namespace tarnwick::command
