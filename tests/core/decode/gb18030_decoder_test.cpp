// The decoder on every build (under Wine too): worked examples and the digest of everything it
// maps, which gb18030_iconv_test ties to iconv on Linux.
#include <gtest/gtest.h>

#include "decode/version_text.h"
#include "gb18030_digest.h"

namespace tarnwick::test {
namespace {

constexpr std::string_view kBad = "\xEF\xBF\xBD";  // U+FFFD

struct Example {
  const char* what;
  std::string in;
  std::string out;
};

TEST(Gb18030, WorkedExamples) {
  const std::string bad(kBad);
  const Example examples[] = {
      {"two-byte text", "\xCE\xC2\xCA\xAA\xB6\xC8", "温湿度"},
      {"mixed with ASCII", "V2 \xB0\xE6\xB1\xBE-7", "V2 版本-7"},
      {"four-byte, first code", "\x81\x30\x81\x30", "\xC2\x80"},
      {"four-byte Hangul", "\x83\x36\x84\x33", "한"},
      {"four-byte, U+FFFF", "\x84\x31\xA4\x39", "\xEF\xBF\xBF"},
      {"supplementary, first", "\x90\x30\x81\x30", "\xF0\x90\x80\x80"},
      {"supplementary, emoji", "\x94\x39\xFC\x36", "😀"},
      {"supplementary, last", "\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF"},
      // Codes whose character changed after the first edition of the standard.
      {"0xA8BC", "\xA8\xBC", "ḿ"},
      {"0x8135F437", "\x81\x35\xF4\x37", "\xEE\x9F\x87"},                // U+E7C7
      {"vertical comma", "\xA6\xD9", "\xEF\xB8\x90"},                    // U+FE10
      {"ideograph that left private use", "\xFE\x59", "\xE9\xBE\xB4"},   // U+9FB4
      {"two-byte code of a supplementary ideograph", "\xFE\x51", "𠂇"},  // U+20087
      {"four-byte code now without a character", "\x82\x35\x90\x37", bad + "5" + bad + "7"},
      // Bytes that start no character: each becomes U+FFFD and decoding goes on after it.
      {"0x80",
       "A\x80"
       "B",
       "A" + bad + "B"},
      {"0xFF",
       "\xFF"
       "A",
       bad + "A"},
      {"ASCII trail byte", "\xB0\x20", bad + " "},
      {"DEL as trail byte", "\xB0\x7F", bad + "\x7F"},
      {"0xFF as trail byte", "\xB0\xFF", bad + bad},
      {"four-byte shape, bad third byte", "\x81\x30\x20\x30", bad + "0 0"},
      {"beyond the BMP codes", "\x84\x31\xA5\x30", bad + "1" + bad + "0"},
      {"between BMP and supplementary", "\x8F\x39\xFE\x39", bad + "9" + bad + "9"},
      {"beyond U+10FFFF", "\xE3\x32\x9A\x36", bad + "2" + bad + "6"},
      {"beyond U+10FFFF, last lead", "\xFE\x39\xFE\x39", bad + "9" + bad + "9"},
      // Cut off by the end of the text.
      {"lead at the end", "V\xB0", "V" + bad},
      {"four-byte cut after two", "\xB0\xE6\x81\x30", "版" + bad + "0"},
      {"four-byte cut after three", "\x95\x32\x90", bad + "2" + bad},
  };
  for (const Example& e : examples) EXPECT_EQ(Gb18030ToUtf8(e.in), e.out) << e.what;
}

TEST(Gb18030, DigestOfAllCodesIsTheSameOnEveryBuild) {
  EXPECT_EQ(Gb18030Digest(Gb18030ToUtf8), kGb18030Digest);
}

}  // namespace
}  // namespace tarnwick::test
