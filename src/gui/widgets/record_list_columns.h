#pragma once
// The columns of a kind's record list (id 1010), in order, with their widths in pixels, as the
// kind table gives them. The temperature/humidity, smoke and angle lists are left-aligned, the
// liquid-level list centred.
#include <vector>

#include "kind/kind_table.h"
#include "widgets/record_list_model.h"

namespace tarnwick::record_columns {

// An upload time as rows show it, with the widest digit everywhere; the time column is at
// least as wide as this text needs in the list's font, so the seconds are never cut.
inline constexpr char kWidestTime[] = "8888-88-88 88:88:88:888";

// Empty for a kind whose page has no list.
[[nodiscard]] std::vector<RecordColumn> Of(TerminalKind kind);
[[nodiscard]] Qt::Alignment AlignmentOf(TerminalKind kind);

}  // namespace tarnwick::record_columns
