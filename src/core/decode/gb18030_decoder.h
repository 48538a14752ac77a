#pragma once
// The decoder behind Gb18030ToUtf8 (version_text.h): tables of our own (gb18030_table.h), so
// that a text decodes the same on every system, whatever code pages the system has.
#include <string>
#include <string_view>

namespace tarnwick {

// GB18030 to UTF-8 as Gb18030ToUtf8 says.
[[nodiscard]] std::string DecodeGb18030(std::string_view bytes);

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace tarnwick
