// Number and hex texts: the C library's reading rules, without its locale.
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

// Covers the lenient reader, which has no way to report a fault. Blanks are skipped, one sign is
// taken, and digits count up to the first other character, so "12abc" gives 12 and "470.50" gives
// 470. Text without a leading number gives 0. A value past either end of the 32-bit range sticks
// at that end instead of wrapping: "4294967295" gives INT32_MAX, not -1.
TEST(TextToInt, Table) {
  struct Row {
    const char* text;
    std::int32_t value;
  };
  const Row rows[] = {
      {"", 0},
      {"0", 0},
      {"00", 0},
      {"12345", 12345},
      {"  \t42", 42},
      {"+7", 7},
      {"-5", -5},
      {" -5", -5},
      {"-0", 0},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {"+-3", 0},
      {"1 2", 1},
      {"2147483647", 2147483647},
      {"2147483648", INT32_MAX},
      {"4294967295", INT32_MAX},
      {"9999999999", INT32_MAX},
      {"99999999999999999999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999999", INT32_MIN},
      {"00000042", 42},
      {"-0000001", -1},
      {"470.50", 470},
  };
  for (const Row& r : rows) EXPECT_EQ(TextToInt(r.text), r.value) << '"' << r.text << '"';
}

TEST(TextToInt, AgreesWithStrtolClampedRandom) {
  // The fixed seed makes each run try the same strings, so a failure can be repeated.
  std::mt19937 rng(20240611);
  // Blanks, signs and digits are mixed with two characters that end a number, so many strings
  // break off in the middle.
  const std::string alphabet = " \t+-0123456789x.";
  // Lengths run from 0 to 24. A long run of digits can pass even 64 bits; strtoll then returns its
  // own limit, which the two clamps below bring to the 32-bit limit.
  for (int round = 0; round < 20000; ++round) {
    std::string s(rng() % 25, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    ASSERT_EQ(TextToInt(s), v) << '"' << s << '"';
  }
}

// The results are compared exactly, since a decimal text and the same literal in the code should
// both round to the nearest double.
TEST(TextToDouble, Table) {
  EXPECT_EQ(TextToDouble(""), 0.0);
  EXPECT_EQ(TextToDouble("434"), 434.0);
  EXPECT_EQ(TextToDouble(" 470.5"), 470.5);
  EXPECT_EQ(TextToDouble("433.92MHz"), 433.92);
  EXPECT_EQ(TextToDouble("-1.25"), -1.25);
  EXPECT_EQ(TextToDouble("+0.5"), 0.5);
  EXPECT_EQ(TextToDouble(".5"), 0.5);
  EXPECT_EQ(TextToDouble("5."), 5.0);
  EXPECT_EQ(TextToDouble("1e3"), 1000.0);
  // An exponent mark without digits is not part of the number, so reading stops after the 1.
  EXPECT_EQ(TextToDouble("1e"), 1.0);
  EXPECT_EQ(TextToDouble("abc"), 0.0);
  EXPECT_EQ(TextToDouble("+-1"), 0.0);
  EXPECT_EQ(TextToDouble("0x10"), 16.0);
  EXPECT_EQ(TextToDouble("0x"), 0.0);
  // The exponent after p is a power of two: 1 * 2^3 = 8. In the next row the hex fraction .8 is
  // 8/16, hence -0.5.
  EXPECT_EQ(TextToDouble("0x1p3"), 8.0);
  EXPECT_EQ(TextToDouble("-0x.8"), -0.5);
  EXPECT_TRUE(std::isinf(TextToDouble("0x1p99999")));
  EXPECT_EQ(TextToDouble("0x1p-99999"), 0.0);
  // The same underflow to zero as "1e-400", but reached by a long run of decimals instead of an
  // exponent.
  EXPECT_EQ(TextToDouble("0.00000000000000000000000000000000000000000000000000000000000000000000"
                         "000000000000000000000000000000000000000000000000000000000000000000000"
                         "000000000000000000000000000000000000000000000000000000000000000000000"
                         "000000000000000000000000000000000000000000000000000000000000000000000"
                         "000000000000000000000000000000000000000000000000000000000000000000000"
                         "000000000000000000000000000000000000000000000000000000000000000000001"),
            0.0);
  // A sign after the prefix is no hex digit, so only the leading "0" is read.
  EXPECT_EQ(TextToDouble("0x-1"), 0.0);
  EXPECT_EQ(TextToDouble("470,5"), 470.0);  // the decimal point is '.', whatever the locale
  EXPECT_TRUE(std::isinf(TextToDouble("1e400")));
  EXPECT_TRUE(std::isinf(TextToDouble("inf")));
  EXPECT_LT(TextToDouble("-1e400"), 0.0);
  EXPECT_EQ(TextToDouble("1e-400"), 0.0);
  EXPECT_TRUE(std::isnan(TextToDouble("nan")));
}

TEST(TextToDouble, AgreesWithStrtodRandom) {
  // The program's own C locale is "C" here, so strtod is the reference.
  std::mt19937 rng(7);
  const std::string alphabet = " +-.eE0123456789";
  for (int round = 0; round < 20000; ++round) {
    // Up to 13 characters leave room for exponents such as "1e999". Both sides then give infinity,
    // and equal infinities pass the comparison below.
    std::string s(rng() % 14, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    const double want = std::strtod(s.c_str(), nullptr);
    const double got = TextToDouble(s);
    // NaN compares unequal even to itself, so it needs a branch of its own.
    if (std::isnan(want)) {
      ASSERT_TRUE(std::isnan(got)) << s;
    } else {
      ASSERT_EQ(got, want) << '"' << s << '"';
    }
  }
}

TEST(HexDigitValue, EveryCharacter) {
  // Where char is signed, the values from 128 up turn negative in the cast. They must give -1 like
  // any other character that is no digit, so a lookup by the raw char would fail here.
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    int want = -1;
    if (ch >= '0' && ch <= '9') want = ch - '0';
    if (ch >= 'A' && ch <= 'F') want = ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') want = ch - 'a' + 10;
    EXPECT_EQ(HexDigitValue(ch), want) << c;
  }
}

// The space follows the last byte too, so n bytes give 3n characters and no bytes give an empty
// text.
TEST(FormatHexBytes, CapitalDigitsEachFollowedByASpace) {
  const std::vector<std::uint8_t> bytes{0x01, 0x03, 0xC5, 0xCB, 0x00, 0xFF};
  EXPECT_EQ(FormatHexBytes(bytes), "01 03 C5 CB 00 FF ");
  EXPECT_EQ(FormatHexBytes({}), "");
}

// Whole numbers as a write checks them: nothing skipped, nothing clamped.
TEST(ParseWholeNumber, Table) {
  // In accepted rows `fault` is only a filler that the loop does not look at.
  struct Row {
    const char* text;
    std::int64_t lo, hi;
    std::optional<std::int64_t> value;  // nullopt: refused with `fault`
    NumberFault fault;
  };
  // Both limits are inclusive. Blanks around the number are accepted, but blanks inside it are
  // not. Digits too many for 64 bits still count as a number, so they are OutOfRange and not
  // NotNumber.
  const Row rows[] = {
      {"0", 0, 255, 0, {}},
      {"255", 0, 255, 255, {}},
      {"00000042", 0, 255, 42, {}},
      {" 7\t", 0, 255, 7, {}},
      {"+7", 0, 255, 7, {}},
      {"-0", 0, 255, 0, {}},
      {"-10", -3276, 3276, -10, {}},
      {"-2147483648", INT32_MIN, INT32_MAX, INT32_MIN, {}},
      {"256", 0, 255, std::nullopt, NumberFault::OutOfRange},
      {"-1", 0, 255, std::nullopt, NumberFault::OutOfRange},
      {"99999999999999999999999", 0, 255, std::nullopt, NumberFault::OutOfRange},
      {"", 0, 255, std::nullopt, NumberFault::Empty},
      {" \t ", 0, 255, std::nullopt, NumberFault::Empty},
      {"-", 0, 255, std::nullopt, NumberFault::NotNumber},
      {"12abc", 0, 255, std::nullopt, NumberFault::NotNumber},
      {"1 2", 0, 255, std::nullopt, NumberFault::NotNumber},
      {"1e3", 0, 9999, std::nullopt, NumberFault::NotNumber},
      {"4.5", 0, 255, std::nullopt, NumberFault::NotNumber},
      {"--5", -9, 9, std::nullopt, NumberFault::NotNumber},
  };
  for (const Row& r : rows) {
    const auto got = ParseWholeNumber(r.text, r.lo, r.hi);
    // This asks whether the row holds a value, not whether the value is nonzero: the row "0" takes
    // this branch as well.
    if (r.value) {
      // Stops the test before value() is asked of a failed result.
      ASSERT_TRUE(got.ok()) << '"' << r.text << '"';
      EXPECT_EQ(got.value(), *r.value) << '"' << r.text << '"';
    } else {
      ASSERT_FALSE(got.ok()) << '"' << r.text << '"';
      EXPECT_EQ(got.error(), r.fault) << '"' << r.text << '"';
    }
  }
}

// Stricter than TextToDouble: "1e3", "0x10" and "nan" are numbers there and refused here, and
// "470,5" is refused instead of being cut to 470. One side of the point may lack digits, but not
// both.
TEST(ParseDecimalNumber, Table) {
  struct Row {
    const char* text;
    std::optional<double> value;
    NumberFault fault;
  };
  const Row rows[] = {
      {"470.5", 470.5, {}},
      {"470.50", 470.5, {}},
      {"470.", 470.0, {}},
      {".5", 0.5, {}},
      {"-1.25", -1.25, {}},
      {" 434 ", 434.0, {}},
      {"", std::nullopt, NumberFault::Empty},
      {".", std::nullopt, NumberFault::NotNumber},
      {"4.7.0", std::nullopt, NumberFault::NotNumber},
      {"1e3", std::nullopt, NumberFault::NotNumber},
      {"470,5", std::nullopt, NumberFault::NotNumber},
      {"nan", std::nullopt, NumberFault::NotNumber},
      {"0x10", std::nullopt, NumberFault::NotNumber},
  };
  for (const Row& r : rows) {
    const auto got = ParseDecimalNumber(r.text);
    if (r.value) {
      ASSERT_TRUE(got.ok()) << '"' << r.text << '"';
      // Allows a difference of a few units in the last place, so the parser need not round exactly
      // as the compiler does.
      EXPECT_DOUBLE_EQ(got.value(), *r.value) << '"' << r.text << '"';
    } else {
      ASSERT_FALSE(got.ok()) << '"' << r.text << '"';
      EXPECT_EQ(got.error(), r.fault) << '"' << r.text << '"';
    }
  }
}

}  // namespace
}  // namespace tarnwick
