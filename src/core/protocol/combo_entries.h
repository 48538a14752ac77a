#pragma once
// Entry lists of the pages' combo boxes, in list order. The decoder selects entries by index and
// must know each list's length to leave a combo without selection for a value outside it.
#include <array>
#include <string_view>

#include "text/translate_noop.h"

namespace tarnwick::combo_entries {

inline constexpr std::array<std::string_view, 6> kBreathingTime = {"2ms",  "4ms",  "8ms",
                                                                   "16ms", "32ms", "64ms"};
inline constexpr std::array<std::string_view, 7> kPower = {"Level1", "Level2", "Level3", "Level4",
                                                           "Level5", "Level6", "Level7"};
// Smoke page, collection frequency (combo 1013).
inline constexpr std::array<std::string_view, 3> kCollectionFrequency = {"3s", "9s", "15s"};
// Liquid-level page, device model (combos 1009 and 1018).
inline constexpr std::array<std::string_view, 2> kDeviceModel = {QT_TRANSLATE_NOOP("core", "无"),
                                                                 "MX-40kq20V3TNP2L4Q8"};
// Liquid-level page, sensor line speed (combos 1023 and 1033).
inline constexpr std::array<std::string_view, 8> kLineSpeed = {"1200",  "2400",  "4800",  "9600",
                                                               "19200", "38400", "57600", "115200"};
// Liquid-level page, sensor line parity (combos 1024 and 1034); not the serial page's order.
inline constexpr std::array<std::string_view, 3> kLineParity = {"NO", "EVEN", "ODD"};

}  // namespace tarnwick::combo_entries
