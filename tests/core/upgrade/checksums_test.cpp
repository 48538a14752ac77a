/*
 * Checks the three checksums of the upgrade code against fixed byte strings, including empty input
 * and sums that wrap.
 */
#include "upgrade/checksums.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "upgrade_test_util.h"

namespace tarnwick {
namespace {

using test::Hex;

struct CrcCase {
  const char* bytes;
  std::uint16_t crc;
  friend void PrintTo(const CrcCase& c, std::ostream* os) { *os << "[" << c.bytes << "]"; }
};

class Crc16ModbusTest : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc16ModbusTest, MatchesKnownValue) {
  EXPECT_EQ(Crc16Modbus(Hex(GetParam().bytes)), GetParam().crc);
}

INSTANTIATE_TEST_SUITE_P(
    KnownVectors, Crc16ModbusTest,
    ::testing::Values(CrcCase{"01 03 00 04 00 01", 0xCBC5},           // Modbus request: sent C5 CB
                      CrcCase{"31 32 33 34 35 36 37 38 39", 0x4B37},  // "123456789"
                      CrcCase{"", 0xFFFF}, CrcCase{"01 02 03", 0x6161}),
    [](const auto& info) {
      // "Crc", four hex digits and the closing NUL need 8 of the 16 bytes. Test names must be
      // unique, so two cases may not share a CRC.
      char name[16];
      std::snprintf(name, sizeof name, "Crc%04X", info.param.crc);
      return std::string(name);
    });

// The longer row adds up to 626, and 626 - 2 * 256 = 114 = 0x72.
TEST(ByteSum8Test, WrapsModulo256) {
  EXPECT_EQ(ByteSum8(Hex("")), 0x00);
  EXPECT_EQ(ByteSum8(Hex("fa 80 ef 00 00 03 01 02 03")), 0x72);
  EXPECT_EQ(ByteSum8(Hex("ff 02")), 0x01);
}

// 255 + 255 + 1 = 0x1FF; bytes taken as signed would give -1.
TEST(AddToSum32Test, AddsBytesAsUnsignedAndWraps) {
  EXPECT_EQ(AddToSum32(0, Hex("ff ff 01")), 0x1FFu);
  EXPECT_EQ(AddToSum32(0xFFFFFFFFu, Hex("02")), 1u);
}

}  // namespace
}  // namespace tarnwick
