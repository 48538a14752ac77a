/*
 * Checks building and checking of frames as bytes. A built frame is 5E, four address bytes, type,
 * code, length, payload, sum and 16, ten bytes more than its payload. BuildFrame is compared with
 * complete expected frames and at its largest payload; CheckFrame gets one good or damaged message
 * per case and either yields the type and code or nothing. AlarmAck makes a shorter message that
 * does not follow this layout.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct BuildCase {
  const char* name;
  std::uint8_t type;
  std::uint8_t code;
  // Three states matter: no value selects the call without a payload, an empty vector sends a
  // payload of no bytes, and anything else is sent as it is.
  std::optional<Bytes> payload;
  Bytes expected;
};

class BuildFrameTest : public testing::TestWithParam<BuildCase> {};

TEST_P(BuildFrameTest, ProducesExactBytes) {
  const BuildCase& c = GetParam();
  auto frame = c.payload ? BuildFrame(c.type, c.code, std::span<const std::uint8_t>(*c.payload))
                         : BuildFrame(c.type, c.code);
  // The value is read on the next line, which needs a built frame and not an error.
  ASSERT_TRUE(frame.ok());
  EXPECT_EQ(frame.value(), c.expected);
}

// The sums can be followed by hand. For ReadVersionNoPayload, 5E and four FF give 45A, B0 and E3
// bring it to 5ED, and the bytes 01 00 to 5EE, so the sum byte is EE. The last argument turns the
// case name into the test name, so the names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, BuildFrameTest,
    testing::Values(BuildCase{"ReadVersionNoPayload",
                              0xB0,
                              0xE3,
                              std::nullopt,
                              {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16}},
                    BuildCase{"ReadConfigNoPayload",
                              0xB0,
                              0xE2,
                              std::nullopt,
                              {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE2, 0x01, 0x00, 0xED, 0x16}},
                    BuildCase{"NbUpgradeNoPayload",
                              0xB3,
                              0xD5,
                              std::nullopt,
                              {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB3, 0xD5, 0x01, 0x00, 0xE3, 0x16}},
                    BuildCase{"AngleWrite12",
                              0xB2,
                              0xE1,
                              Bytes{0x00, 0x00, 0x00, 0x00, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00,
                                    0x06, 0x01},
                              {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB2, 0xE1, 0x0C, 0x00, 0x00, 0x00,
                               0x00, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00, 0x06, 0x01, 0x12, 0x16}},
                    // An empty payload is sent as length 0, unlike the no-payload form.
                    BuildCase{"EmptyPayload",
                              0xB0,
                              0xE3,
                              Bytes{},
                              {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x00, 0xED, 0x16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildFrame, SeventeenBytePayloadLayout) {
  const Bytes payload(17, 0x01);
  auto frame = BuildFrame(0xB0, 0xE1, std::span<const std::uint8_t>(payload));
  // Eight bytes up to and including the length, 17 of payload, then the sum at index 25 and the
  // end byte at 26.
  ASSERT_EQ(frame.value().size(), 27u);
  EXPECT_EQ(frame.value()[7], 0x11);
  // 5E + 4*FF + B0 + E1 + 11 + 17*01 = 0x60D -> 0D: the low 8 bits, never a complement.
  EXPECT_EQ(frame.value()[25], 0x0D);
  EXPECT_EQ(frame.value()[26], 0x16);
}

TEST(BuildFrame, LargestPayloadFitsAndOneMoreIsRefused) {
  const Bytes largest(kMaxPayload, 0xAA);
  auto ok = BuildFrame(0xB3, 0xD1, std::span<const std::uint8_t>(largest));
  ASSERT_TRUE(ok.ok());
  // 256 bytes with ten of them around the payload puts the limit at 246, which still fits the
  // single length byte at index 7.
  EXPECT_EQ(ok.value().size(), 256u);
  EXPECT_EQ(ok.value()[7], kMaxPayload);

  const Bytes tooLong(kMaxPayload + 1, 0xAA);
  auto refused = BuildFrame(0xB3, 0xD1, std::span<const std::uint8_t>(tooLong));
  ASSERT_FALSE(refused.ok());
  // The reason names the refused size, 246 + 1, so a caller can show it to the user.
  EXPECT_NE(refused.error().reason.find("247 bytes"), std::string::npos);
}

struct CheckCase {
  const char* name;
  Bytes message;
  bool accepted;
};

class CheckFrameTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckFrameTest, AcceptsOrRejects) {
  const CheckCase& c = GetParam();
  auto header = CheckFrame(c.message);
  EXPECT_EQ(header.has_value(), c.accepted);
}

// The damaged cases differ from a good frame in one respect where possible. WrongStart raises the
// first byte by one and its sum from EE to EF, so the sum is right and the start byte alone causes
// the refusal. LengthDisagrees likewise carries a sum that matches its changed length, 5ED + 05 =
// 5F2.
INSTANTIATE_TEST_SUITE_P(
    Examples, CheckFrameTest,
    testing::Values(
        CheckCase{
            "Valid", {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x16}, true},
        CheckCase{"SumOneHigh",
                  {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEF, 0x16},
                  false},
        CheckCase{
            "SumOneLow", {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xED, 0x16}, false},
        CheckCase{"WrongStart",
                  {0x5F, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEF, 0x16},
                  false},
        CheckCase{
            "WrongEnd", {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x01, 0x00, 0xEE, 0x0A}, false},
        // The length byte says 5 but one byte follows: not checked.
        CheckCase{"LengthDisagrees",
                  {0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xB0, 0xE3, 0x05, 0x00, 0xF2, 0x16},
                  true},
        CheckCase{"AlarmReport",
                  {0x5E, 0x00, 0x00, 0x30, 0x39, 0xB0, 0x82, 0x06, 0x00, 0x24, 0xFF, 0x9C, 0x02,
                   0x58, 0x18, 0x16},
                  true},
        // Shorter than seven bytes: a right sum, but no room for type and code.
        CheckCase{"SixBytes", {0x5E, 0x01, 0x02, 0x03, 0x64, 0x16}, false},
        CheckCase{"TwoBytes", {0x5E, 0x16}, false}, CheckCase{"Empty", {}, false},
        CheckCase{"SevenBytes", {0x5E, 0x00, 0x00, 0x00, 0xB0, 0x0E, 0x16}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFrame, YieldsTypeAndCode) {
  // An alarm report with the sender's address 00 00 30 39 at indices 1 to 4, the type at 5 and the
  // code at 6.
  const Bytes m{0x5E, 0x00, 0x00, 0x30, 0x39, 0xB0, 0x82, 0x06,
                0x00, 0x24, 0xFF, 0x9C, 0x02, 0x58, 0x18, 0x16};
  auto header = CheckFrame(m);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->type, frame_type::kHumidity);
  EXPECT_EQ(header->code, frame_code::kTempAlarm);
}

TEST(AlarmAck, CopiesTheReportersAddress) {
  const std::uint8_t address[4] = {0x00, 0x00, 0x30, 0x39};
  // The acknowledgement is just the address between 5E and 16, with no type, length or sum. At six
  // bytes it is shorter than what CheckFrame accepts.
  EXPECT_EQ(AlarmAck(address), (std::array<std::uint8_t, 6>{0x5E, 0x00, 0x00, 0x30, 0x39, 0x16}));
}

}  // namespace
}  // namespace tarnwick
