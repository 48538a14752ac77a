#pragma once
// A text made by the core, in the interface language (the core itself never translates).
#include <QCoreApplication>
#include <QString>
#include <string>
#include <vector>

#include "text/core_message.h"

namespace tarnwick {

// Looks the text up as it is; failing that, finds the core format that composed it (a message
// with a path, a number or a key inside) and shows that format translated with the same data.
// A log line (">" first) or a message's first line is found too.
[[nodiscard]] QString CoreText(const std::string& text);

// Words the core made piece by piece: each piece's format translated, its data as it is.
[[nodiscard]] QString CoreText(const std::vector<CoreMessage>& phrases);

}  // namespace tarnwick
