#pragma once
// A text made by the core, in the interface language (the core itself never translates).
#include <QCoreApplication>
#include <QString>
#include <string_view>
#include <vector>

#include "text/core_message.h"

namespace tarnwick {

// A core text without data (a label, a word, a fixed sentence), looked up as it is.
[[nodiscard]] QString CoreText(std::string_view text);

// A message: its format translated, its data as it is, the words among its arguments
// translated in turn.
[[nodiscard]] QString CoreText(const CoreMessage& message);

// Words the core made piece by piece: each piece shown as above, one after the other.
[[nodiscard]] QString CoreText(const std::vector<CoreMessage>& phrases);

}  // namespace tarnwick
