// The decoder against glibc's iconv, the converter Linux builds used before the decoder had
// tables of its own: every two-byte pair, every four-byte code, mixed byte strings, and the
// digest gb18030_decoder_test checks on every build.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>

#include "decode/version_text.h"
#include "gb18030_digest.h"

namespace tarnwick::test {
namespace {

constexpr std::string_view kBad = "\xEF\xBF\xBD";  // U+FFFD

// iconv("UTF-8", "GB18030"), where each byte it refuses, or leaves cut off at the end, becomes
// U+FFFD and conversion goes on after it.
class Iconv {
 public:
  Iconv() : cd_(iconv_open("UTF-8", "GB18030")) {}
  ~Iconv() {
    if (Ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string operator()(std::string_view bytes) const {
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) continue;
      out += kBad;
      ++in;
      --inLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

class Gb18030Iconv : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(iconv.Ok()) << "this system's iconv has no GB18030"; }

  // Counts the codes that decode otherwise than with iconv and shows the first few.
  void ExpectSameAsIconv(std::string_view code) {
    const std::string ours = Gb18030ToUtf8(code);
    const std::string theirs = iconv(code);
    if (ours == theirs) return;
    if (++differences <= 10) {
      ADD_FAILURE() << Hex(code) << ": " << Hex(ours) << ", iconv " << Hex(theirs);
    }
  }

  Iconv iconv;
  int differences = 0;
};

TEST_F(Gb18030Iconv, EveryPairOfBytesDecodesAsIconv) {
  // Every lead byte, valid or not, with every second byte: the two-byte table and the bytes
  // it leaves out.
  for (int first = 0x80; first <= 0xFF; ++first) {
    for (int second = 0; second <= 0xFF; ++second) {
      ExpectSameAsIconv(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(Gb18030Iconv, EveryFourByteCodeDecodesAsIconv) {
  // 0x81308130 to 0xFE39FE39: the BMP ranges, the codes between them and the supplementary
  // planes, and those beyond U+10FFFF.
  for (std::uint32_t index = 0; index < 126 * 12600; ++index) {
    ExpectSameAsIconv(FourByteCode(index));
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(Gb18030Iconv, MixedByteStringsDecodeAsIconv) {
  // Short strings of bytes that often make a sequence, whole or broken: the decoder must find
  // its way back to the next character exactly where iconv does.
  const unsigned char alphabet[] = {0x00, 0x20, 0x30, 0x35, 0x39, 0x40, 0x7E, 0x7F,
                                    0x80, 0x81, 0x84, 0x8F, 0x90, 0xA6, 0xB0, 0xE3,
                                    0xE6, 0xFE, 0xFF, 0x31, 0xA5, 0x82, 0x95, 0xD9};
  std::mt19937 random(18030);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int n = 0; n < 200000; ++n) {
    std::string bytes(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : bytes) c = static_cast<char>(alphabet[pick(random)]);
    ExpectSameAsIconv(bytes);
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(Gb18030Iconv, IconvGivesTheDigestEveryBuildChecks) {
  EXPECT_EQ(Gb18030Digest(iconv), kGb18030Digest);
}

}  // namespace
}  // namespace tarnwick::test
