#pragma once
// A radio side's configuration reply -> its settings by key, by walking the side's description:
// each field read from its place in the reply as the page shows it.
#include <cstdint>
#include <span>

#include "kind/terminal_kind.h"
#include "protocol/field_values.h"

namespace tarnwick {

// Every key of the side. Bytes beyond those received read as zero (terminals send short
// replies at times); a combo code of no entry gives "" (no selection).
[[nodiscard]] FieldValues DecodeSide(TerminalKind kind, RadioSide side,
                                     std::span<const std::uint8_t> reply);

}  // namespace tarnwick
