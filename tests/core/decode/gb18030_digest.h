#pragma once
// One digest of how GB18030 decodes, the same on every build: gb18030_decoder_test checks the
// decoder's against kGb18030Digest on every system (under Wine too), and gb18030_iconv_test
// checks iconv's against the same constant on Linux; so the same codes give the same UTF-8 on
// both builds.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::test {

// FNV-1a (64 bits) over the decodings, concatenated, of every two-byte code (lead 0x81..0xFE,
// trail 0x40..0x7E and 0x80..0xFE), every four-byte code from 0x81308130 to 0x8431A439 (the
// BMP) and every 1009th code from 0x90308130 to 0xE3329A35 (the supplementary planes), each
// decoded on its own.
inline constexpr std::uint64_t kGb18030Digest = 0xfb48d8ecdd7d4449;

// The four-byte code of a linear index: 0 is 0x81308130, each byte counting up from its least.
inline std::string FourByteCode(std::uint32_t index) {
  std::string code(4, '\0');
  code[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  code[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  code[1] = static_cast<char>(0x30 + index % 10);
  code[0] = static_cast<char>(0x81 + index / 10);
  return code;
}

inline constexpr std::uint32_t kBmpFourByteCodes = 39420;     // to 0x8431A439, U+FFFF
inline constexpr std::uint32_t kSupplementaryFirst = 189000;  // 0x90308130, U+10000

template <typename Decode>
std::uint64_t Gb18030Digest(const Decode& decode) {
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto add = [&](std::string_view code) {
    for (unsigned char c : decode(code)) {
      hash ^= c;
      hash *= 0x100000001b3;
    }
  };
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      add(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  for (std::uint32_t i = 0; i < kBmpFourByteCodes; ++i) add(FourByteCode(i));
  for (std::uint32_t i = 0; i < 0x100000; i += 1009) add(FourByteCode(kSupplementaryFirst + i));
  return hash;
}

}  // namespace tarnwick::test
