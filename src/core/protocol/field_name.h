#pragma once
// A setting named as its page names it, for texts that speak of one setting among all of a
// kind's (a failed unit's reason, the results workbook's headings).
#include <string_view>

#include "kind/terminal_kind.h"
#include "text/core_message.h"

namespace tarnwick {

// The label the kind's page shows for the key ("网络地址:"), as words of their own translated
// with the rest. Settings of the NB side are led by "NB ", since a kind's two sides share
// labels. A key the kind's side does not hold stands as it is.
[[nodiscard]] CoreMessage FieldName(TerminalKind kind, RadioSide side, std::string_view key);

}  // namespace tarnwick
