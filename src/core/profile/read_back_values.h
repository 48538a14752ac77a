#pragma once
// The settings a configuration read-back shows, taken from the decoder's keyed values for the
// kind's page and the side: what a written profile is compared with.
#include <span>

#include "decode/effects.h"
#include "kind/kind_table.h"
#include "protocol/field_values.h"

namespace tarnwick {

// Values for other pages or the other side are passed over. A combo left without a selection
// reads "".
[[nodiscard]] FieldValues ReadBackValues(TerminalKind kind, RadioSide side,
                                         std::span<const Effect> effects);

}  // namespace tarnwick
