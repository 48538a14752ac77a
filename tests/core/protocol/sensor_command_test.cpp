// The sensor command text parser.
#include "protocol/sensor_command.h"
#include "core/protocol/encode_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace tarnwick {
namespace {

using testing::Bytes;

// An unexpected error is recorded as a failure before the empty result is returned, so tests that
// expect no bytes cannot pass by mistake.
std::vector<std::uint8_t> Parse(std::string_view text) {
  const auto r = ParseSensorCommand(text);
  if (const EncodeError* e = ErrorOf(r)) {
    ADD_FAILURE() << "unexpected error for \"" << text << "\": " << e->message.Text();
    return {};
  }
  return std::get<std::vector<std::uint8_t>>(r);
}

TEST(SensorCommand, DefaultAndItsSpellings) {
  const auto want = Bytes("01 03 00 04 00 01 C5 CB");
  EXPECT_EQ(Parse(kDefaultSensorCommand), want);
  EXPECT_EQ(Parse("01 03 00 04 00 01 c5 cb"), want);
  EXPECT_EQ(Parse("010300040001C5CB"), want);
  // Digits are paired after the spaces are skipped, so "0 1030" still begins with the bytes 01 03.
  EXPECT_EQ(Parse("  0 1030 0040001c 5C B  "), want);
}

TEST(SensorCommand, OddDigitDropped) {
  EXPECT_EQ(Parse("123"), Bytes("12"));
  // A lone digit leaves no whole byte, which gives an empty command and no error.
  EXPECT_EQ(Parse("1"), Bytes(""));
  EXPECT_EQ(Parse("abcdef1"), Bytes("AB CD EF"));  // seven digits: three bytes
}

TEST(SensorCommand, Empty) {
  EXPECT_TRUE(Parse("").empty());
  EXPECT_TRUE(Parse("    ").empty());
}

TEST(SensorCommand, LengthLimit) {
  const std::string d128(128, 'A');
  EXPECT_EQ(Parse(d128).size(), 64u);
  EXPECT_EQ(Parse(d128 + "B").size(), 64u);  // 129 digits: the odd last one is dropped
  // The limit counts whole bytes: 129 digits still make 64, while 130 make 65 and are refused.
  for (const std::string& text : {d128 + "BC", std::string(200, '0')}) {
    const auto r = ParseSensorCommand(text);
    const EncodeError* e = ErrorOf(r);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->field, "传感命令:");
    EXPECT_EQ(e->key, "sensor_command");
  }
}

// Mend: characters other than hex digits and spaces are refused, naming the field.
TEST(SensorCommand, ForeignCharactersAreAnError) {
  // Tab and newline are refused too; the plain space is the one separator allowed, and a "0x"
  // prefix is not skipped.
  for (const char* text : {"01 0G", "0x01", "01,03", "01\t03", "01-03", "命令", "01\n"}) {
    const auto r = ParseSensorCommand(text);
    const EncodeError* e = ErrorOf(r);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_EQ(e->field, "传感命令:");
    EXPECT_EQ(e->key, "sensor_command");
    EXPECT_FALSE(e->message.empty());
  }
  // The explicit length keeps the zero byte in the view. Without it the text would end at "01" and
  // parse normally.
  EXPECT_TRUE(IsError(ParseSensorCommand(std::string_view("01\0", 3))));
}

TEST(SensorCommand, FormatReadsBack) {
  // The formatter leaves a space after every byte, the last included, and the parser has to accept
  // that.
  EXPECT_EQ(FormatSensorCommand(Bytes("01 03 C5 CB")), "01 03 C5 CB ");
  EXPECT_EQ(FormatSensorCommand({}), "");
  std::mt19937 rng(99);
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 64, so no round exceeds the parser's limit. The fixed seed repeats the
    // same bytes on each run.
    std::vector<std::uint8_t> bytes(rng() % 65);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    ASSERT_EQ(Parse(FormatSensorCommand(bytes)), bytes);
  }
}

}  // namespace
}  // namespace tarnwick
