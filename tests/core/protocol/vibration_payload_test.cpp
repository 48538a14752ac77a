// Vibration write payload, IEEE-754 axis thresholds, test frames.
#include "protocol/vibration_payload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// The page's values with those of `set`, written.
EncodeResult<Payload> Write(
    std::initializer_list<std::pair<std::string_view, std::string_view>> set = {}) {
  return EncodeSide(TerminalKind::Vibration, RadioSide::Lora,
                    ValuesWith(TerminalKind::Vibration, RadioSide::Lora, set));
}

// Gives a float as the four bytes the payload holds, low byte first, so that tests compare exact
// bit patterns: 90.0 is 42B40000 and reads 00 00 B4 42.
Payload Le(float v) {
  const auto b = SingleBytesLE(v);
  return Payload(b.begin(), b.end());
}

TEST(VibrationWrite, Defaults) {
  const Payload p = Ok(Write());
  EXPECT_EQ(p.size(), kVibrationWriteSize);
  EXPECT_EQ(p, Bytes("00 00 00 00 6C 80 12 0C 08 00 06 01 00 05 00 3C 00 00 B4 42 00 00 B4 42 "
                     "00 00 B4 42"));
  const auto frame = BuildFrame(frame_type::kVibration, frame_code::kWriteConfig,
                                std::span<const std::uint8_t>(p));
  // 8 bytes of head, 28 of payload and 2 of tail make 38; byte 7 is the payload length.
  EXPECT_EQ(frame.value().size(), 38u);
  EXPECT_EQ(frame.value()[7], 28);
}

// The thresholds fill bytes 16 to 27, x then y then z, low byte first, unlike the integers before
// them, which go high byte first. -1.25 is BFA00000 and so reads 00 00 A0 BF.
TEST(VibrationWrite, AxisThresholds) {
  const Payload p = Ok(Write({{"x_alarm", "0.5"}, {"y_alarm", "-1.25"}, {"z_alarm", "0"}}));
  EXPECT_EQ(Payload(p.begin() + 16, p.begin() + 20), Bytes("00 00 00 3F"));
  EXPECT_EQ(Payload(p.begin() + 20, p.begin() + 24), Bytes("00 00 A0 BF"));
  EXPECT_EQ(Payload(p.begin() + 24, p.begin() + 28), Bytes("00 00 00 00"));
}

TEST(ToSingle, RoundsToNearestWithoutUndefinedCasts) {
  EXPECT_EQ(Le(ToSingle(90.0)), Bytes("00 00 B4 42"));
  EXPECT_EQ(ToSingle(0.1), 0.1f);
  // Text that is no number arrives as 0, so it becomes a zero threshold.
  EXPECT_EQ(Le(ToSingle(TextToDouble("abc"))), Bytes("00 00 00 00"));
  // C++ leaves the cast of a double beyond float's range undefined, so such values must be caught
  // before it; they become infinity with their sign kept.
  EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(std::numeric_limits<float>::max()), std::numeric_limits<float>::max());
  // Just above the largest float, below the halfway point to 2^128: rounds down to it.
  EXPECT_EQ(ToSingle(0x1.fffffe8p127), std::numeric_limits<float>::max());
  // Exactly halfway between the largest float and 2^128. A tie goes to the even neighbour, here
  // 2^128, which a float cannot hold, so the result is infinity.
  EXPECT_EQ(ToSingle(0x1.ffffffp127), std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so a comparison could not check it.
  EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
  EXPECT_EQ(Le(ToSingle(TextToDouble("inf"))), Bytes("00 00 80 7F"));
  EXPECT_EQ(Le(ToSingle(TextToDouble("-1e400"))), Bytes("00 00 80 FF"));
}

TEST(VibrationWrite, SwitchPowerAndSixteenBits) {
  const Payload p = Ok(Write({{"alarm_on", kSwitchOff},
                              {"power", "Level1"},
                              {"collection_time", "5"},
                              // As entered, no scaling: FF FB, as the read-back shows -5.
                              {"temperature_alarm", "65531"}}));
  // Level1 is power code 0; the alarm switch in byte 11 is 01 in the default payload and 00 when
  // off.
  EXPECT_EQ(p[10], 0x00);
  EXPECT_EQ(p[11], 0x00);
  EXPECT_EQ(Payload(p.begin() + 12, p.begin() + 16), Bytes("00 05 FF FB"));
}

TEST(VibrationWrite, RadioErrors) {
  EXPECT_EQ(ErrorOf(Write({{"power", ""}}))->field, "发送功率:");
  EXPECT_EQ(ErrorOf(Write({{"breathing_time", "128ms"}}))->field, "呼吸时间:");
}

TEST(VibrationFrames, TestCommandsCarryTheGuardText) {
  const GuardValues g;
  for (std::uint8_t code : {frame_code::kPowerTest, frame_code::kSensitivityTest}) {
    const auto f =
        BuildFrame(frame_type::kVibration, code, std::span<const std::uint8_t>(g.test)).value();
    // The four guard bytes are the whole payload, and 8 + 4 + 2 gives 14. The two commands differ
    // in their code, and so in the checksum.
    ASSERT_EQ(f.size(), 14u);
    EXPECT_EQ(f[5], 0xB5);
    EXPECT_EQ(f[6], code);
    EXPECT_EQ(f[7], 4);
    EXPECT_EQ(Payload(f.begin() + 8, f.begin() + 12), Payload(g.test.begin(), g.test.end()));
  }
}

}  // namespace
}  // namespace tarnwick
