#pragma once
// A value of an INI file as the user meant it. Files written by Qt's QSettings (the window's
// tests write so, and so may a user's own tools) quote values with blanks around them or with , ; "
// \ inside, escape " and \ and control characters with a backslash, and double a leading @; a value
// written by hand is mostly plain. Both read the same here.
#include <string>
#include <string_view>

namespace tarnwick {

// `raw` as the INI parser gives it (trimmed, comment removed): quotes removed, escapes resolved,
// "@@" at the start made "@".
[[nodiscard]] std::string IniValueText(std::string_view raw);

// `value` written so that IniValueText gives it back whole after the INI parser has read it: `\`
// and `"` escaped, control characters as octal escapes, a `;` that would start a comment
// escaped, the whole quoted when blanks at either end must survive, a leading "@" doubled.
[[nodiscard]] std::string IniValueWritten(std::string_view value);

}  // namespace tarnwick
