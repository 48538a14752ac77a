#pragma once
// Small helpers shared by the payload encoders: a payload is a byte vector, integers most
// significant byte first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/radio_block.h"

namespace tarnwick {

using Payload = std::vector<std::uint8_t>;

// The four fields of an IP address control, left field first; an empty field counts as 0.
using ServerAddressFields = std::array<std::string, 4>;

inline void PutU8(Payload& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
}

inline void PutU16BE(Payload& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

inline void PutU32BE(Payload& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// A decimal text as the pages read it (TextToInt), as the bit pattern of its 32-bit value;
// callers keep the low bits their field holds.
inline std::uint32_t TextBits(std::string_view text) {
  return static_cast<std::uint32_t>(TextToInt(text));
}

// a.b.c.d -> a, b, c, d: each field's decimal text, low 8 bits.
inline void PutServerAddress(Payload& out, const ServerAddressFields& fields) {
  for (const std::string& f : fields) PutU8(out, TextBits(f));
}

}  // namespace tarnwick
