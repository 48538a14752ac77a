#pragma once
// The system's part of Gb18030ToUtf8 (version_text.h): iconv on POSIX, the GB18030 code page
// on Windows. Only version_text.cpp and the platform twins include this.
#include <string>
#include <string_view>

namespace tarnwick {

// GB18030 to UTF-8 as Gb18030ToUtf8 says, for text that holds non-ASCII bytes.
[[nodiscard]] std::string DecodeGb18030(std::string_view bytes);

// Without a converter (a system lacking the GB18030 tables) the ASCII stays and every other
// byte is marked as unreadable, rather than passing bytes that are not UTF-8 to the view.
[[nodiscard]] std::string AsciiOnly(std::string_view bytes);

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace tarnwick
