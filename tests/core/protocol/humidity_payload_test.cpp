// Temperature/humidity write payload and its frames.
#include "protocol/humidity_payload.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/protocol/encode_test_support.h"
#include "link/frame.h"
#include "protocol/frame_types.h"
#include "protocol/guard_values.h"

namespace tarnwick {
namespace {

using testing::Bytes;
using testing::Ok;
using testing::ValuesWith;

// The page's values with those of `set`.
FieldValues Values(std::initializer_list<std::pair<std::string_view, std::string_view>> set = {}) {
  return ValuesWith(TerminalKind::Th, RadioSide::Lora, set);
}

// Goes through the whole page encoder, so a refusal in a single field makes the result an error
// instead of a payload.
EncodeResult<Payload> Write(const FieldValues& values) {
  return EncodeSide(TerminalKind::Th, RadioSide::Lora, values);
}

std::vector<std::uint8_t> Frame(std::uint8_t code, const Payload& payload) {
  return BuildFrame(frame_type::kHumidity, code, std::span<const std::uint8_t>(payload)).value();
}

TEST(HumidityWrite, Defaults) {
  const Payload p = Ok(Write(Values()));
  EXPECT_EQ(p.size(), kHumidityWriteSize);
  // Bytes 0-10 are the radio block. Then come three 16-bit values, high byte first: collection
  // time 00 01, temperature alarm 02 58 (60 degrees times ten is 600) and humidity alarm 03 84 (90
  // times ten is 900). In the frame below, 11 is the payload length 17 in hex, and F6 is the low
  // byte of the sum of all bytes before it.
  EXPECT_EQ(p, Bytes("00 00 00 00 6C 80 12 0C 08 00 06 00 01 02 58 03 84"));
  EXPECT_EQ(
      Frame(frame_code::kWriteConfig, p),
      Bytes("5E FF FF FF FF B0 E1 11 00 00 00 00 6C 80 12 0C 08 00 06 00 01 02 58 03 84 F6 16"));
}

TEST(HumidityWrite, WorkedExample) {
  const FieldValues v = Values({{"frequency", "470"},
                                {"breathing_time", "8ms"},
                                {"node_address", "12345678"},
                                {"network_address", "5"},
                                {"power", "Level3"},
                                {"collection_time", "30"},
                                {"temperature_alarm", "-5"},
                                {"humidity_alarm", "85"}});
  // The alarms are sent in tenths: -5 becomes -50, which is FF CE in two's complement, and 85
  // becomes 850, which is 03 52. The collection time 30 is sent unscaled as 00 1E.
  EXPECT_EQ(Ok(Write(v)), Bytes("00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52"));
}

TEST(TemperatureAlarmCode, Rule) {
  struct Row {
    const char* text;
    std::uint16_t code;
  };
  // A leading "-" is taken off, the rest is read as a number, and ten times that is subtracted
  // from 0x10000. So "--5" reads "-5" after the first sign, and 0x10000 + 50 keeps 0x0032 in 16
  // bits. Text without a number counts as 0. The LL suffix keeps the expected products from
  // overflowing a 32-bit int; their low 16 bits are 0xFFF6 and 0x000A.
  const Row rows[] = {
      {"-5", 0xFFCE},
      {"0", 0x0000},
      {"-0", 0x0000},
      {"", 0x0000},
      {"60", 0x0258},
      {"-40", 0xFE70},
      {" -5", 0xFFCE},
      {"-", 0x0000},
      {"abc", 0x0000},
      {"125", 0x04E2},
      // Rule applied literally: the rest after the first "-" is read with its own sign.
      {"--5", 0x0032},
      // Ten times a clamped value keeps the low 16 bits a wrapping product would give.
      {"99999999999", static_cast<std::uint16_t>(2147483647LL * 10)},
      {"-99999999999", static_cast<std::uint16_t>(0x10000 - 2147483647LL * 10)},
  };
  for (const Row& r : rows) EXPECT_EQ(TemperatureAlarmCode(r.text), r.code) << '"' << r.text << '"';

  // Repeats the " -5" row through the full write, which fixes the code's place at bytes 13 and 14
  // with the high byte first.
  const Payload p = Ok(Write(Values({{"temperature_alarm", " -5"}})));
  EXPECT_EQ(p[13], 0xFF);
  EXPECT_EQ(p[14], 0xCE);
}

TEST(HumidityWrite, SixteenBitFields) {
  // -3276 gives -32760, or 80 08, close to the lowest value a signed 16-bit number holds; -3277
  // would need -32770.
  const Payload p = Ok(Write(Values(
      {{"humidity_alarm", "100"}, {"collection_time", "65535"}, {"temperature_alarm", "-3276"}})));
  EXPECT_EQ(Payload(p.begin() + 11, p.end()), Bytes("FF FF 80 08 03 E8"));
}

// A humidity threshold that is never reached silences the alarm; the most that fits is taken.
TEST(HumidityWrite, HumidityAlarmUpToWhatSixteenBitsHold) {
  // 6553 times ten is 65530, or FF FA. 6554 would give 65540, past 65535, so it has to be an error
  // and not a wrapped small threshold.
  const Payload p = Ok(Write(Values({{"humidity_alarm", "6553"}})));
  EXPECT_EQ(Payload(p.begin() + 15, p.end()), Bytes("FF FA"));
  EXPECT_FALSE(Write(Values({{"humidity_alarm", "6554"}})).ok());
}

// Mend: ten nines, the most the node address box takes, is refused rather than clamped.
TEST(HumidityWrite, NodeAddressTenNinesIsRefused) {
  const auto r = Write(Values({{"node_address", "9999999999"}}));
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(r.error().field, "节点地址:");
  EXPECT_EQ(r.error().key, "node_address");
  // The largest signed 32-bit value is still accepted, which puts the limit between it and the ten
  // nines.
  const Payload p = Ok(Write(Values({{"node_address", "2147483647"}})));
  EXPECT_EQ(Payload(p.begin(), p.begin() + 4), Bytes("7F FF FF FF"));
}

TEST(HumidityWrite, RadioErrorsPassThrough) {
  // A combo with no entry selected reads as "".
  const FieldValues noBreathing = Values({{"breathing_time", ""}});
  // The error must name the radio field by its page caption even though the write was started for
  // the whole page. "1e12" is refused for its exponent spelling as well as its size, as frequency
  // text has to be a plain decimal number.
  ASSERT_TRUE(IsError(Write(noBreathing)));
  EXPECT_EQ(ErrorOf(Write(noBreathing))->field, "呼吸时间:");
  EXPECT_EQ(ErrorOf(Write(Values({{"power", ""}})))->field, "发送功率:");
  EXPECT_EQ(ErrorOf(Write(Values({{"frequency", "1e12"}})))->field, "发送频率:");
}

TEST(HumidityFrames, NoPayloadRequests) {
  // A request without payload still carries one data byte: the length is 01 and the data 00. The
  // checksum covers that too, for example 5E + 4 x FF + B0 + E2 + 01 + 00 = 0x5ED, sent as ED.
  EXPECT_EQ(BuildFrame(frame_type::kHumidity, frame_code::kReadConfig).value(),
            Bytes("5E FF FF FF FF B0 E2 01 00 ED 16"));
  EXPECT_EQ(BuildFrame(frame_type::kHumidity, frame_code::kReadVersion).value(),
            Bytes("5E FF FF FF FF B0 E3 01 00 EE 16"));
  EXPECT_EQ(BuildFrame(frame_type::kHumidity, frame_code::kTemperatureTest).value(),
            Bytes("5E FF FF FF FF B0 E8 01 00 F3 16"));
}

TEST(HumidityFrames, GuardCommands) {
  const GuardValues g;
  const auto test = BuildFrame(frame_type::kHumidity, frame_code::kPowerTest,
                               std::span<const std::uint8_t>(g.test))
                        .value();
  // Ten bytes surround the payload: eight in front, up to and including the length at index 7,
  // then the checksum and the closing 16. Four guard bytes therefore make 14, and the two upgrade
  // bytes below make 12.
  ASSERT_EQ(test.size(), 14u);
  EXPECT_EQ(test[6], 0xE6);
  EXPECT_EQ(test[7], 4);
  // The guard is a fixed-size array, so both sides are copied into a Payload to be comparable. The
  // bytes must arrive unchanged and in order.
  EXPECT_EQ(Payload(test.begin() + 8, test.begin() + 12), Payload(g.test.begin(), g.test.end()));
  const auto upgrade = BuildFrame(frame_type::kHumidity, frame_code::kEnterUpgrade,
                                  std::span<const std::uint8_t>(g.upgrade))
                           .value();
  ASSERT_EQ(upgrade.size(), 12u);
  EXPECT_EQ(upgrade[6], 0xE5);
  EXPECT_EQ(upgrade[7], 2);
  EXPECT_EQ(Payload(upgrade.begin() + 8, upgrade.begin() + 10),
            Payload(g.upgrade.begin(), g.upgrade.end()));
}

}  // namespace
}  // namespace tarnwick
