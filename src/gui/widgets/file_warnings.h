#pragma once
// What a settings file or a per-unit list lacked and how it was filled in, as the window shows it:
// each warning translated from its format with its data as it is, the Chinese kept for the
// journal.
#include <QString>
#include <vector>

#include "text/core_message.h"
#include "widgets/log_text.h"

namespace tarnwick {

// A log line (">" first, as the tool's own lines).
[[nodiscard]] LogText WarningLogLine(const CoreMessage& warning);

// The warnings one under the other, in the interface language; empty when there are none.
[[nodiscard]] QString WarningsText(const std::vector<CoreMessage>& warnings);

}  // namespace tarnwick
