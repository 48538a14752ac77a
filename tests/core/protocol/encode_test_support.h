#pragma once
// What the encoder tests share: bytes written as hex text, and the value of a result that must
// not be an error.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/encode_result.h"

namespace tarnwick::testing {

// "5E FF 0A" -> {0x5E, 0xFF, 0x0A}.
inline std::vector<std::uint8_t> Bytes(std::string_view hex) {
  std::vector<std::uint8_t> out;
  std::istringstream in{std::string(hex)};
  unsigned v = 0;
  while (in >> std::hex >> v) out.push_back(static_cast<std::uint8_t>(v));
  return out;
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
