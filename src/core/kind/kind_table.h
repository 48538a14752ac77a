#pragma once
// Every fact about a kind of terminal that more than one part of the tool needs, one row per
// kind: the window, the command line, profiles, the station, the results store, the traffic
// describer and the simulator all read them here. A new kind starts with a new row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "decode/effects.h"
#include "decode/version_text.h"
#include "kind/angle_routes.h"
#include "kind/frame_route.h"
#include "kind/level_routes.h"
#include "kind/smoke_routes.h"
#include "kind/terminal_kind.h"
#include "kind/th_routes.h"
#include "kind/vibration_routes.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"

namespace tarnwick {

// How a kind takes new firmware: not at all, over the serial line (packets of the serial
// upgrade) or as an NB collector (packets of the NB upgrade).
enum class UpgradeRoute { None, Serial, Nb };

// A column of a kind's record list: its heading, marked for the window's translation under
// "tarnwick::RecordList", and its width in the window in pixels.
struct ListColumn {
  std::string_view heading;
  int width;
  bool uploadTime = false;  // the column of upload times, never narrower than such a time
};

// A text marked for translation with a note ("toolbar"), looked up with both.
struct NotedText {
  const char* text;
  const char* note;
};

struct KindInfo {
  TerminalKind kind;
  // The short name settings files, the command line and the results store use.
  std::string_view key;
  // The name the window shows (its toolbar caption), marked for translation under "core";
  // the journal and the results workbook write it as it is.
  std::string_view name;
  // The same in English, for the command line, which has no translator.
  std::string_view englishName;
  // The name again as the toolbar's caption: in English the 48-pixel button takes only a short
  // form of it.
  NotedText caption;
  // What the toolbar's pointer prompt says of the kind's command, marked under "core".
  std::string_view prompt;
  // What a technician calls such a terminal, for saying which kind is on a port, marked under
  // "core".
  std::string_view terminalName;
  std::uint8_t frameType;
  bool hasNb;  // the NB side besides the LoRa side
  // Choosing the kind in the window sends the connect probe (a version request) and shows
  // the page when the terminal answers or the connect time runs out; without it the page is
  // shown after the connect time.
  bool probes;
  std::size_t versionBuffer;  // the text buffer its version replies are read with
  UpgradeRoute upgrade;
  std::span<const ListColumn> listColumns;  // empty: the kind's page has no record list
  bool centredList;
  // Every frame code the kind sends: what the decoder does with it and what the traffic
  // describer calls it. The decoder ignores a code not listed; the describer names it by the
  // code alone.
  std::span<const FrameRoute> routes;
};

namespace kind_columns {
inline constexpr ListColumn kTh[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 80},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 120, true},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "温度"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "湿度"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "状态"), 96}};
inline constexpr ListColumn kSmoke[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 180, true},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 135},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "状态"), 135}};
inline constexpr ListColumn kAngle[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 180, true},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 135},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "倾斜度"), 135}};
inline constexpr ListColumn kLevel[] = {
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "设备地址"), 90},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "上传时间"), 120, true},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "电池电量"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "压力/液位值"), 120},
    {QT_TRANSLATE_NOOP("tarnwick::RecordList", "状态"), 115}};
}  // namespace kind_columns

inline constexpr std::array<KindInfo, 5> kKindTable{{
    {TerminalKind::Th, "th", QT_TRANSLATE_NOOP("core", "温度"), "Temperature",
     QT_TRANSLATE_NOOP3("core", "温度", "toolbar"),
     QT_TRANSLATE_NOOP("core", "连接温湿度传感器终端"), QT_TRANSLATE_NOOP("core", "温湿度终端"),
     frame_type::kHumidity, false, true, kShortTextBuffer, UpgradeRoute::None, kind_columns::kTh,
     false, kind_routes::kTh},
    {TerminalKind::Smoke, "smoke", QT_TRANSLATE_NOOP("core", "烟感"), "Smoke",
     QT_TRANSLATE_NOOP3("core", "烟感", "toolbar"), QT_TRANSLATE_NOOP("core", "连接烟感传感器终端"),
     QT_TRANSLATE_NOOP("core", "烟感终端"), frame_type::kSmoke, true, true, kShortTextBuffer,
     UpgradeRoute::Serial, kind_columns::kSmoke, false, kind_routes::kSmoke},
    {TerminalKind::Angle, "angle", QT_TRANSLATE_NOOP("core", "倾角"), "Tilt",
     QT_TRANSLATE_NOOP3("core", "倾角", "toolbar"), QT_TRANSLATE_NOOP("core", "连接倾角传感器终端"),
     QT_TRANSLATE_NOOP("core", "倾角终端"), frame_type::kAngle, false, true, kShortTextBuffer,
     UpgradeRoute::None, kind_columns::kAngle, false, kind_routes::kAngle},
    {TerminalKind::Level, "level", QT_TRANSLATE_NOOP("core", "采集器"), "Collector",
     QT_TRANSLATE_NOOP3("core", "采集器", "toolbar"),
     QT_TRANSLATE_NOOP("core", "显示液位采集器配置页"), QT_TRANSLATE_NOOP("core", "液位采集器"),
     frame_type::kLevel, true, false, kLongTextBuffer, UpgradeRoute::Nb, kind_columns::kLevel, true,
     kind_routes::kLevel},
    {TerminalKind::Vibration,
     "vibration",
     QT_TRANSLATE_NOOP("core", "震动"),
     "Vibration",
     QT_TRANSLATE_NOOP3("core", "震动", "toolbar"),
     QT_TRANSLATE_NOOP("core", "显示震动传感器配置页"),
     QT_TRANSLATE_NOOP("core", "震动终端"),
     frame_type::kVibration,
     false,
     false,
     kLongTextBuffer,
     UpgradeRoute::None,
     {},
     false,
     kind_routes::kVibration},
}};

// Each row stands at its kind's place, so a kind finds its row without a search.
// The view's pages are the log page (0) and then one per kind in the table's order.
consteval bool RowsInKindOrder() {
  for (std::size_t i = 0; i < kKindTable.size(); ++i) {
    if (static_cast<std::size_t>(kKindTable[i].kind) != i) return false;
  }
  return true;
}
static_assert(RowsInKindOrder(), "kKindTable rows follow the TerminalKind order");
inline constexpr std::size_t kPageCount = kKindTable.size() + 1;

consteval bool CaptionsAreNames() {
  for (const KindInfo& info : kKindTable) {
    if (std::string_view(info.caption.text) != info.name) return false;
  }
  return true;
}
static_assert(CaptionsAreNames(), "a kind's toolbar caption is its name");

inline constexpr std::array<TerminalKind, kKindTable.size()> kTerminalKinds = [] {
  std::array<TerminalKind, kKindTable.size()> kinds{};
  for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = kKindTable[i].kind;
  return kinds;
}();

[[nodiscard]] constexpr const KindInfo& InfoOf(TerminalKind kind) {
  return kKindTable[static_cast<std::size_t>(kind)];
}

// The kind a short name, a frame type or a page stands for; nullptr for none.
[[nodiscard]] const KindInfo* FindKindByKey(std::string_view key);
[[nodiscard]] const KindInfo* FindKindByFrameType(std::uint8_t type);
[[nodiscard]] const KindInfo* FindKindByPage(Page page);

[[nodiscard]] constexpr std::string_view KindName(TerminalKind kind) {
  return InfoOf(kind).key;
}
[[nodiscard]] std::optional<TerminalKind> KindFromName(std::string_view name);
// The short names in the table's order, as help texts list them: "th|smoke|...".
[[nodiscard]] std::string KindKeyList();
[[nodiscard]] constexpr bool HasSide(TerminalKind kind, RadioSide side) {
  return side == RadioSide::Lora || InfoOf(kind).hasNb;
}
[[nodiscard]] constexpr Page PageOf(TerminalKind kind) {
  return static_cast<Page>(static_cast<int>(kind) + 1);
}
static_assert(PageOf(TerminalKind::Th) == Page::Humidity &&
                  PageOf(TerminalKind::Smoke) == Page::Smoke &&
                  PageOf(TerminalKind::Angle) == Page::Angle &&
                  PageOf(TerminalKind::Level) == Page::Level &&
                  PageOf(TerminalKind::Vibration) == Page::Vibration,
              "the page names follow the kinds");
[[nodiscard]] constexpr std::uint8_t FrameTypeOf(TerminalKind kind) {
  return InfoOf(kind).frameType;
}
// The route of a frame a terminal sends: its kind's route for the code; nullptr for a type no
// kind has or a code its kind does not send.
[[nodiscard]] const FrameRoute* FindFrameRoute(std::uint8_t type, std::uint8_t code);

}  // namespace tarnwick
