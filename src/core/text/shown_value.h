#pragma once
// An outside text (a value from a settings file, a profile key, a list cell) as a message may
// show it. Such a text can be megabytes long or hold control characters; echoed whole, it makes
// the log unreadable and its layout slow, and a NUL or line break in it would cut or split a log
// or journal line.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// Characters a shown value keeps before it is cut with "…".
inline constexpr std::size_t kShownValueChars = 40;

// `text` with each control character (C0, DEL, C1) and each byte that is not part of valid
// UTF-8 replaced by U+FFFD, and cut after `maxChars` characters with "…" appended.
[[nodiscard]] std::string ShownValue(std::string_view text,
                                     std::size_t maxChars = kShownValueChars);

}  // namespace tarnwick
