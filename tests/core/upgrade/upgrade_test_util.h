#pragma once
// Helpers shared by the upgrade tests: test images, hex literals, replies as a terminal sends
// them.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tarnwick::test {

using Bytes = std::vector<std::uint8_t>;

// Byte i is i % 251, so no two 512-byte blocks of an image are alike.
inline Bytes TestImage(std::size_t size) {
  Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i % 251);
  return image;
}

// "5e ff 0a" -> {0x5E, 0xFF, 0x0A}
inline Bytes Hex(std::string_view text) {
  Bytes out;
  int high = -1;
  for (char c : text) {
    int v = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline Bytes ToBytes(std::span<const std::uint8_t> bytes) {
  return Bytes(bytes.begin(), bytes.end());
}

// A serial-upgrade reply: 5E FF x6 B4, code, 00 01, result, two check bytes, 0A.
inline Bytes SerialReply(std::uint8_t code, std::uint8_t result) {
  return {0x5E, 0xFF, 0xFF, 0xFF,   0xFF, 0xFF, 0xFF, 0xB4,
          code, 0x00, 0x01, result, 0x12, 0x34, 0x0A};
}

// An NB reply: FA 80, kind, 00, three letters, a sum byte, 0D.
inline Bytes NbReply(std::uint8_t kind, std::string_view letters) {
  Bytes out{0xFA, 0x80, kind, 0x00};
  for (char c : letters) out.push_back(static_cast<std::uint8_t>(c));
  out.push_back(0x00);
  out.push_back(0x0D);
  return out;
}

}  // namespace tarnwick::test
