// Angle write payload and its frame.
#include "protocol/angle_payload.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/protocol/encode_test_support.h"
#include "link/frame.h"
#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

using testing::Bytes;
using testing::Ok;
using testing::ValuesWith;

// The page's values with those of `set`, written.
EncodeResult<Payload> Write(
    std::initializer_list<std::pair<std::string_view, std::string_view>> set = {}) {
  return EncodeSide(TerminalKind::Angle, RadioSide::Lora,
                    ValuesWith(TerminalKind::Angle, RadioSide::Lora, set));
}

// The frame adds 10 bytes to the 12 of the payload, whose count is the 0C after B2 E1. The last
// byte but one is the low byte of the sum of all bytes before it: here the sum is 0x712, so 12.
TEST(AngleWrite, DefaultsAndFrame) {
  const Payload p = Ok(Write());
  EXPECT_EQ(p.size(), kAngleWriteSize);
  EXPECT_EQ(p, Bytes("00 00 00 00 6C 80 12 0C 08 00 06 01"));
  // The 22-byte angle write frame, byte for byte.
  EXPECT_EQ(
      BuildFrame(frame_type::kAngle, frame_code::kWriteConfig, std::span<const std::uint8_t>(p))
          .value(),
      Bytes("5E FF FF FF FF B2 E1 0C 00 00 00 00 6C 80 12 0C 08 00 06 01 12 16"));
}

TEST(DeviationCode, Modulo180) {
  struct Row {
    const char* text;
    std::uint8_t code;
  };
  // The code is the remainder by 180 cut to one byte: 200 gives 20 (0x14), 999 gives 99 (0x63),
  // and -1 keeps its sign and becomes 0xFF. A text without a number gives 0.
  const Row rows[] = {{"1", 0x01}, {"180", 0x00}, {"179", 0xB3}, {"200", 0x14}, {"0", 0x00},
                      {"", 0x00},  {"360", 0x00}, {"999", 0x63}, {"-1", 0xFF},  {"abc", 0x00}};
  for (const Row& r : rows) EXPECT_EQ(DeviationCode(r.text), r.code) << r.text;
  EXPECT_EQ(Ok(Write({{"angle_deviation", "180"}})).back(), 0x00);
  EXPECT_EQ(Ok(Write({{"angle_deviation", "179"}})).back(), 0xB3);
}

TEST(AngleWrite, PowerIsAlwaysSix) {
  const auto p = Write({{"frequency", "470"},
                        {"breathing_time", "8ms"},
                        {"node_address", "12345678"},
                        {"network_address", "44"},
                        {"angle_deviation", "179"}});
  // 12345678 goes out as 00 BC 61 4E, high byte first; 470 as 75 80, which is 470 x 64 = 30080; 44
  // as 2C and 179 as B3. The 06 is the same as with the default values.
  EXPECT_EQ(Ok(p), Bytes("00 BC 61 4E 75 80 13 09 07 2C 06 B3"));
}

TEST(AngleWrite, BreathingNoSelectionIsAnError) {
  const auto r = Write({{"breathing_time", ""}});
  // Has to stop the test on success, because the lines below dereference the error pointer.
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->field, "呼吸时间:");
  EXPECT_EQ(ErrorOf(r)->key, "breathing_time");
}

TEST(AngleFrames, NoPayloadRequests) {
  // A request without a payload still carries a length of 1 and a single 00 byte, and both count
  // in the sum: 0x5EF gives EF.
  EXPECT_EQ(BuildFrame(frame_type::kAngle, frame_code::kReadConfig).value(),
            Bytes("5E FF FF FF FF B2 E2 01 00 EF 16"));
  EXPECT_EQ(BuildFrame(frame_type::kAngle, frame_code::kReadVersion).value(),
            Bytes("5E FF FF FF FF B2 E3 01 00 F0 16"));
}

}  // namespace
}  // namespace tarnwick
