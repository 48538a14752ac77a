#pragma once
// A radio side's write payload from its settings by key, by walking the side's description:
// each field's check, then its bytes at its place.
#include "kind/terminal_kind.h"
#include "protocol/encode_result.h"
#include "protocol/field_values.h"
#include "protocol/payload_bytes.h"

namespace tarnwick {

// The values are checked in the order the page reads its controls (page order, a field with
// `checkBefore` moved ahead of that field) and the first refusal is returned, naming the field
// and the side. A key missing from `values` reads as an empty text. A side the kind does not
// have is refused.
[[nodiscard]] EncodeResult<Payload> EncodeSide(TerminalKind kind, RadioSide side,
                                               const FieldValues& values);

// The values of a page just opened, every key of the side (the NB server address, which a page
// leaves empty, as 0.0.0.0); empty for a side the kind does not have.
[[nodiscard]] FieldValues DefaultSection(TerminalKind kind, RadioSide side);

// The same write, a key missing from `values` taking its DefaultSection value.
[[nodiscard]] EncodeResult<Payload> EncodeSection(TerminalKind kind, RadioSide side,
                                                  const FieldValues& values);

}  // namespace tarnwick
