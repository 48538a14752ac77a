// Writes whose layout differs from the read reply are converted at the edges that matter.
#include <gtest/gtest.h>

#include "link_harness.h"
#include "sim/config_layouts.h"

namespace tarnwick::sim::testing {
namespace {

// Builds configuration writes by hand and checks the converted replies byte by byte. A write
// carries a count and exactly that many command bytes, so its tail moves with the count, while the
// reply pads the commands to a fixed 32-byte area. Each converter returns a result whose ok() is
// checked before its bytes are read.
Bytes LevelLoraWrite(std::size_t n) {
  Bytes p = Hex("00 00 00 2A 6C 80 12 0C 08 00 06 00 01 01");
  p.push_back(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) p.push_back(static_cast<std::uint8_t>(0xC0 + i));
  p.insert(p.end(), {0x01, 0x2C, 0x07, 0x02});
  return p;
}

// The count sits at index 13 here, one earlier than in the Lora write, so a write holding c
// command bytes is 18 + c long.
Bytes LevelNbWrite(std::size_t c) {
  Bytes p = Hex("00 00 04 D2 0A 01 02 03 1A 0A 05 A0 01");
  p.push_back(static_cast<std::uint8_t>(c));
  for (std::size_t i = 0; i < c; ++i) p.push_back(static_cast<std::uint8_t>(0xC0 + i));
  p.insert(p.end(), {0x01, 0x2C, 0x07, 0x02});
  return p;
}

TEST(ConfigLayouts, LevelLoraCommandFillsItsAreaAndTheTailStaysPut) {
  // Covers the empty, one-byte, nearly full and full area. With n = 1, byte 15 is 0xC0 and bytes
  // 16 to 46 are zero, yet the tail still starts at 15 + 32 = 47.
  for (std::size_t n : {0u, 1u, 31u, 32u}) {
    const Converted c = LevelLoraWriteToReply(LevelLoraWrite(n));
    ASSERT_TRUE(c.ok()) << c.error;
    ASSERT_EQ(c.bytes.size(), kLevelLoraReplySize);
    EXPECT_EQ(c.bytes[14], n);
    for (std::size_t i = 0; i < kCommandArea; ++i) {
      EXPECT_EQ(c.bytes[15 + i], i < n ? 0xC0 + i : 0x00) << "n " << n << " byte " << i;
    }
    EXPECT_EQ(Bytes(c.bytes.begin() + 47, c.bytes.end()), Hex("01 2C 07 02")) << n;
  }
}

TEST(ConfigLayouts, LevelNbSixteenBitFieldsTurnAround) {
  for (std::size_t n : {0u, 31u}) {
    const Converted c = LevelNbWriteToReply(LevelNbWrite(n));
    ASSERT_TRUE(c.ok()) << c.error;
    ASSERT_EQ(c.bytes.size(), kLevelNbReplySize);
    // Only the two-byte fields swap: 1A 0A becomes 0A 1A and 05 A0 becomes A0 05. The leading
    // address keeps its order, as do the single bytes.
    Bytes head = Hex("00 00 04 D2 0A 01 02 03 | 0A 1A | A0 05 | 01");
    head.push_back(static_cast<std::uint8_t>(n));
    EXPECT_EQ(Bytes(c.bytes.begin(), c.bytes.begin() + 14), head);
    EXPECT_EQ(Bytes(c.bytes.begin() + 46, c.bytes.end()), Hex("2C 01 07 02")) << n;
  }
}

TEST(ConfigLayouts, WritesThatDoNotAddUpAreRefused) {
  Bytes lying = LevelLoraWrite(8);
  // The count claims 9 while 8 command bytes are present, so the write is 27 bytes long where 28
  // are needed.
  lying[14] = 9;
  EXPECT_FALSE(LevelLoraWriteToReply(lying).ok());
  // Count and length agree here, but 33 bytes do not fit the 32-byte area.
  EXPECT_FALSE(LevelLoraWriteToReply(LevelLoraWrite(33)).ok());
  EXPECT_FALSE(LevelLoraWriteToReply(Hex("00 01 02")).ok());
  Bytes nbLying = LevelNbWrite(3);
  nbLying.pop_back();
  EXPECT_FALSE(LevelNbWriteToReply(nbLying).ok());
  EXPECT_FALSE(LevelNbWriteToReply({}).ok());
  EXPECT_FALSE(SmokeNbWriteToReply(Hex("00 00 04 D2 0A 01 02 03 1A")).ok());
}

TEST(ConfigLayouts, SidesWhoseReplyIsTheirWriteKeepEveryByte) {
  const Bytes th = Hex("00 00 00 2A 6C 80 12 0C 08 05 03 00 1E FF 9C 03 52");
  const Converted c = WriteToReply(TerminalKind::Th, RadioSide::Lora, th);
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_EQ(c.bytes, th);
  const Bytes angle = Hex("00 00 00 2A 6C 80 12 0C 08 05 06 2D");
  EXPECT_EQ(WriteToReply(TerminalKind::Angle, RadioSide::Lora, angle).bytes, angle);
  // The same bytes pass as Angle and fail as Th, so the kind passed in decides what is accepted.
  EXPECT_FALSE(WriteToReply(TerminalKind::Th, RadioSide::Lora, angle).ok());
}

TEST(ConfigLayouts, FactoryRadioBlockIsThePagesDefaultWithTheTerminalsAddress) {
  // 12345 is 0x3039, stored high byte first in four bytes ahead of seven fixed ones.
  EXPECT_EQ(DefaultRadioBlock(12345), Hex("00 00 30 39 6C 80 12 0C 08 00 06"));
}

}  // namespace
}  // namespace tarnwick::sim::testing
