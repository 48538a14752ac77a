/*
 * Maps a terminal kind to its column titles, in column order; a kind without a list, or a value
 * outside the cases, yields an empty vector.
 */
#include "report_headings.h"

namespace tarnwick::cli {

std::vector<std::string> ReportHeadings(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Th:
      return {"设备地址", "上传时间", "电池电量", "温度", "湿度", "状态"};
    case TerminalKind::Smoke:
      return {"设备地址", "上传时间", "电池电量", "状态"};
    case TerminalKind::Angle:
      return {"设备地址", "上传时间", "电池电量", "倾斜度"};
    case TerminalKind::Level:
      return {"设备地址", "上传时间", "电池电量", "压力/液位值", "状态"};
    case TerminalKind::Vibration:
      return {};
  }
  return {};
}

}  // namespace tarnwick::cli
