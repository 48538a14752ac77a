#pragma once
// What the settings tests share.
#include <cstdint>
#include <span>
#include <string>

namespace tarnwick {

// Bytes as "A5 5A".
inline std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

}  // namespace tarnwick
