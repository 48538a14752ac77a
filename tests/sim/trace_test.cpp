// The trace shows what crosses the line in the tool's own words; what each message means is
// the describer's (tested with the core), the trace adds the direction and keeps guard values
// out of its lines.
#include <gtest/gtest.h>

#include "link_harness.h"
#include "protocol/frame_types.h"
#include "sim/trace.h"
#include "upgrade_packets.h"

namespace tarnwick::sim::testing {
namespace {

SimConfig Traced(TerminalKind kind) {
  SimConfig c = ConfigFor(kind);
  c.trace = true;
  return c;
}

TEST(Trace, TraceLinesShowDirectionHexAndMeaning) {
  LinkHarness h(Traced(TerminalKind::Th));
  ASSERT_TRUE(h.Exchange(Hex("5E FF FF FF FF B0 E3 01 00 EE 16")));
  EXPECT_TRUE(h.LogHas("RX 5E FF FF FF FF B0 E3 01 00 EE 16  | 温度 读版本，校验正确"));
  EXPECT_TRUE(h.LogHas("TX 5E 00 00 30 39 B0 E3 "));
  EXPECT_TRUE(h.LogHas("读版本应答，版本\"TH-SIM"));
}

TEST(Trace, GuardValuesNeverReachTheTrace) {
  LinkHarness h(Traced(TerminalKind::Th));
  ASSERT_TRUE(
      h.Exchange(Command(frame_type::kHumidity, frame_code::kPowerTest, Hex("54 45 53 54"))));
  EXPECT_TRUE(h.LogHas("RX 5E FF FF FF FF B0 E6 04 ** ** ** ** ** 16  | 温度 功率测试"));
  EXPECT_TRUE(h.LogHas("功率测试应答"));
  for (const std::string& line : h.log) {
    EXPECT_EQ(line.find("54 45 53 54"), std::string::npos) << line;
    EXPECT_EQ(line.find("TEST"), std::string::npos) << line;
  }
}

TEST(Trace, UpgradePacketsAreNumberedAndShortened) {
  LinkHarness h(Traced(TerminalKind::Smoke));
  ASSERT_TRUE(h.Exchange(Hex("5E FF FF FF FF B1 D5 01 00 E1 16")));
  const Bytes image = TestImage(600);
  for (auto block : Blocks(image)) ASSERT_TRUE(h.Exchange(SerialDataPacket(block)));
  EXPECT_TRUE(h.LogHas("| 串口升级 第1块，512字节，校验正确"));
  EXPECT_TRUE(h.LogHas("| 串口升级 第2块，88字节，校验正确"));
  EXPECT_TRUE(h.LogHas("TX 5E FF FF FF FF FF FF B4 05"));
  EXPECT_TRUE(h.LogHas("串口升级 第2块应答，结果01（通过）"));
  EXPECT_TRUE(h.LogHas(" (526 bytes)  |"));
}

TEST(Trace, SilentUnlessAsked) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  ASSERT_TRUE(h.Exchange(Hex("5E FF FF FF FF B0 E3 01 00 EE 16")));
  EXPECT_TRUE(h.log.empty());
}

}  // namespace
}  // namespace tarnwick::sim::testing
