#pragma once
// What the encoder tests share: bytes written as hex text, a side's values as its page opens
// with some of them changed, and the value of a result that must not be an error.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/encode_result.h"
#include "protocol/field_values.h"
#include "protocol/side_encoder.h"

namespace tarnwick::testing {

// "5E FF 0A" -> {0x5E, 0xFF, 0x0A}.
inline std::vector<std::uint8_t> Bytes(std::string_view hex) {
  std::vector<std::uint8_t> out;
  std::istringstream in{std::string(hex)};
  unsigned v = 0;
  while (in >> std::hex >> v) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// The side's values as its page opens with them, the keys of `set` holding their texts instead.
inline FieldValues ValuesWith(
    TerminalKind kind, RadioSide side,
    std::initializer_list<std::pair<std::string_view, std::string_view>> set = {}) {
  FieldValues values = DefaultSection(kind, side);
  for (const auto& [key, text] : set) values.insert_or_assign(std::string(key), std::string(text));
  return values;
}

// The text a combo shows with entry `index` of `entries` selected; "" (no selection) for an
// index outside the list.
inline std::string EntryText(std::span<const std::string_view> entries, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
  return std::string(entries[static_cast<std::size_t>(index)]);
}

// The value; an error fails the test (and gives an empty value).
template <class T>
T Ok(const EncodeResult<T>& r) {
  if (const EncodeError* e = ErrorOf(r)) {
    ADD_FAILURE() << "unexpected error: " << e->field << " " << e->message.Text();
    return {};
  }
  return r.value();
}

}  // namespace tarnwick::testing
