#pragma once
// Which widget of a kind's page shows which setting: the control id (the widget's objectName,
// e.g. "1011") of each key of each side, and of the boxes replies write their texts into. The
// pages build their controls with these ids; the settings themselves are described in core.
#include <string_view>

#include "decode/effects.h"
#include "kind/terminal_kind.h"

namespace tarnwick {

// The control showing `key` of `side` on the kind's page; 0 if the page shows no such key.
[[nodiscard]] int FieldControl(TerminalKind kind, RadioSide side, std::string_view key);

// The box a version reply for `side` of `page` is shown in; 0 if the page has none.
[[nodiscard]] int VersionBoxControl(Page page, RadioSide side);

// The box the NB signal strength is shown in; 0 if the page has none.
[[nodiscard]] int SignalBoxControl(Page page);

}  // namespace tarnwick
