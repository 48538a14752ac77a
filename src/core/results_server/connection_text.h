#pragma once
// A libpq connection string as it may be shown or logged: never with its password.
#include <string>

namespace tarnwick {

// The string's settings as key='value' pairs without the password; a string libpq cannot read
// is shown as a placeholder, since it might hold one anywhere.
[[nodiscard]] std::string ShownConnection(const std::string& connection);

// Whether libpq can read the string at all (its error text might quote the string: not shown).
[[nodiscard]] bool ConnectionReadable(const std::string& connection);

// Whether the string carries a password (keyword or URI form); false when it is unreadable.
[[nodiscard]] bool ConnectionHasPassword(const std::string& connection);

}  // namespace tarnwick
