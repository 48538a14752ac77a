#pragma once
// JSON lets an object name a key twice and a parser then keeps only one of the values; a
// profile that does so is ambiguous, so the loader refuses it with the key named.
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The first key that an object of the JSON `text` names twice, with the keys of the objects
// it lies in before it ("lora.power"); nullopt when there is none. Meant for a text that parses
// as JSON: the walk stops at the first repeat or the first fault.
[[nodiscard]] std::optional<std::string> FirstRepeatedKey(std::string_view text);

}  // namespace tarnwick
