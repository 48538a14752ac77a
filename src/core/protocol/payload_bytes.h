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

// The four field texts of an IP address control, left field first.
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

}  // namespace tarnwick
