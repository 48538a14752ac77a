#include "decode/gb18030_decoder.h"

#include <algorithm>
#include <cstdint>

#include "decode/gb18030_table.h"

namespace tarnwick {
namespace {

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

bool In(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// Where a trail byte stands in a lead's row of the two-byte table; -1 for none.
int TrailPosition(unsigned char c) {
  if (In(c, 0x40, 0x7E)) return c - 0x40;
  if (In(c, 0x80, 0xFE)) return c - 0x80 + (0x7F - 0x40);
  return -1;
}

char32_t TwoByte(unsigned char lead, int trailPosition) {
  const std::size_t position = (lead - 0x81) * gb18030::kTrailCount + trailPosition;
  if (const std::uint16_t cp = gb18030::kTwoByte[position]; cp != 0) return cp;
  for (const gb18030::TwoByteWide& wide : gb18030::kTwoByteWide) {
    if (wide.position == position) return wide.codePoint;
  }
  return kNoCharacter;
}

char32_t FourByte(std::uint32_t index) {
  using namespace gb18030;
  if (index < kFourByteBmpEnd) {
    // The last range starting at or before the index (the first starts at 0).
    const auto* after =
        std::upper_bound(std::begin(kFourByteRanges), std::end(kFourByteRanges), index,
                         [](std::uint32_t i, const FourByteRange& r) { return i < r.start; });
    const FourByteRange& range = *(after - 1);
    return range.first == 0 ? kNoCharacter : range.first + (index - range.start);
  }
  constexpr std::uint32_t kPlanes = 0x110000 - 0x10000;
  if (index >= kSupplementaryStart && index - kSupplementaryStart < kPlanes) {
    return 0x10000 + (index - kSupplementaryStart);
  }
  return kNoCharacter;
}

// The character of the sequence at the start of `bytes` and its length; kNoCharacter when the
// bytes there start none, or start one that is cut off.
std::pair<char32_t, std::size_t> Next(std::string_view bytes) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (byte(0) < 0x80) return {byte(0), 1};
  if (!In(byte(0), 0x81, 0xFE) || bytes.size() < 2) return {kNoCharacter, 1};
  if (const int trail = TrailPosition(byte(1)); trail >= 0) return {TwoByte(byte(0), trail), 2};
  if (!In(byte(1), 0x30, 0x39) || bytes.size() < 4 || !In(byte(2), 0x81, 0xFE) ||
      !In(byte(3), 0x30, 0x39)) {
    return {kNoCharacter, 1};
  }
  const std::uint32_t index = ((byte(0) - 0x81u) * 10 + (byte(1) - 0x30u)) * 1260 +
                              (byte(2) - 0x81u) * 10 + (byte(3) - 0x30u);
  return {FourByte(index), 4};
}

// Writes the UTF-8 of `cp` at `out` and returns the end of what it wrote.
char* PutUtf8(char* out, char32_t cp) {
  const auto put = [&](std::uint32_t b) { *out++ = static_cast<char>(b); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

// A byte that starts no sequence, starts one without a character, or starts one cut off by the
// end becomes U+FFFD, and decoding goes on with the byte after it (as iconv leaves it when
// each failure skips one byte): a bad trail byte that is ASCII survives.
std::string DecodeGb18030(std::string_view bytes) {
  // No input byte makes more than 3 output bytes: U+FFFD for 1, at most 4 for 2 or 4.
  std::string out(bytes.size() * 3, '\0');
  char* end = out.data();
  for (std::size_t at = 0; at < bytes.size();) {
    const auto [cp, length] = Next(bytes.substr(at));
    if (cp == kNoCharacter) {
      end = PutUtf8(end, 0xFFFD);
      ++at;
    } else {
      end = PutUtf8(end, cp);
      at += length;
    }
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

}  // namespace tarnwick
