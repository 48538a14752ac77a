#pragma once
// The column headings of each kind's record list, for the workbook the monitor writes: the
// same as the window's lists. The vibration terminal has no list.
#include <string>
#include <vector>

#include "profile/terminal_kind.h"

namespace tarnwick::cli {

[[nodiscard]] std::vector<std::string> ReportHeadings(TerminalKind kind);

}  // namespace tarnwick::cli
