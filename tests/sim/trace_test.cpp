// The trace names what crosses the line.
#include <gtest/gtest.h>

#include "link_harness.h"
#include "sim/trace.h"
#include "upgrade_packets.h"

namespace tarnwick::sim::testing {
namespace {

struct DescribeCase {
  const char* bytes;
  Direction direction;
  const char* meaning;
};

class DescribeMessages : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeMessages, NamesTypeCodeAndKind) {
  EXPECT_EQ(Describe(Hex(GetParam().bytes), GetParam().direction), GetParam().meaning);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DescribeMessages,
    ::testing::Values(
        DescribeCase{"5E FF FF FF FF B0 E3 01 00 EE 16", Direction::ToTerminal,
                     "temperature/humidity: read version"},
        DescribeCase{"5E 00 00 30 39 B0 E3 03 41 42 43 23 16", Direction::FromTerminal,
                     "temperature/humidity: read version reply \"ABC\""},
        DescribeCase{"5E 00 00 30 39 B0 82 06 00 24 FF 9C 02 58 18 16", Direction::FromTerminal,
                     "temperature/humidity: temperature alarm report"},
        DescribeCase{"5E FF FF FF FF B1 D4 01 00 E0 16", Direction::ToTerminal, "smoke: NB reboot"},
        DescribeCase{"5E FF FF FF FF B3 D5 01 00 E3 16", Direction::ToTerminal,
                     "liquid level: NB enter upgrade"},
        DescribeCase{"5E FF FF FF FF B5 E1 01 00 F1 16", Direction::ToTerminal,
                     "vibration: write parameters"},
        DescribeCase{"5E FF FF FF FF B0 E3 01 00 EF 16", Direction::ToTerminal,
                     "device frame with a bad sum or end byte"},
        DescribeCase{"5E 00 00 30 39 16", Direction::ToTerminal,
                     "alarm acknowledgement for 00 00 30 39"},
        DescribeCase{"5E FF FF FF FF FF FF B4 05 00 01 01 7E 80 0A", Direction::FromTerminal,
                     "serial upgrade block reply, result 01"},
        DescribeCase{"FA 80 EF 00 41 43 4B 00 0D", Direction::FromTerminal,
                     "NB upgrade reply, kind EF \"ACK\""},
        DescribeCase{"01 02 03", Direction::ToTerminal, "not a frame (3 bytes)"}));

TEST(Trace, UpgradePacketsSayWhatTheyCarry) {
  EXPECT_EQ(Describe(SerialDataPacket(TestImage(488)), Direction::ToTerminal),
            "serial upgrade data packet, 488 data bytes");
  EXPECT_EQ(Describe(SerialEndPacket(0x1234, 1000), Direction::ToTerminal),
            "serial upgrade end packet, sum 4660, size 1000");
  EXPECT_EQ(Describe(NbDataPacket(0x01, TestImage(512)), Direction::ToTerminal),
            "NB upgrade data packet (later), 512 data bytes");
  EXPECT_EQ(Describe(NbEndPacket(1024, 77), Direction::ToTerminal),
            "NB upgrade end packet, size 1024, sum 77");
}

TEST(Trace, LongMessagesAreShortenedInHex) {
  const Bytes image = TestImage(520);
  EXPECT_EQ(HexBytes(image, 4),
            "00 07 0E 15 ... " + HexBytes(std::span(image).last(1)) + " (520 bytes)");
  EXPECT_EQ(HexBytes(Hex("5e 0a")), "5E 0A");
}

TEST(Trace, TraceLinesShowDirection) {
  SimConfig c = ConfigFor(Kind::Th);
  c.trace = true;
  LinkHarness h(c);
  ASSERT_TRUE(h.Exchange(Hex("5E FF FF FF FF B0 E3 01 00 EE 16")));
  EXPECT_TRUE(
      h.LogHas("RX 5E FF FF FF FF B0 E3 01 00 EE 16  | temperature/humidity: read version"));
  EXPECT_TRUE(h.LogHas("TX 5E 00 00 30 39 B0 E3 "));
  EXPECT_TRUE(h.LogHas("read version reply \"TH-SIM"));
}

TEST(Trace, SilentUnlessAsked) {
  LinkHarness h(ConfigFor(Kind::Th));
  ASSERT_TRUE(h.Exchange(Hex("5E FF FF FF FF B0 E3 01 00 EE 16")));
  EXPECT_TRUE(h.log.empty());
}

}  // namespace
}  // namespace tarnwick::sim::testing
