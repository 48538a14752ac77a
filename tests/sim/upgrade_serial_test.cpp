// The smoke terminal's side of the serial firmware upgrade, driven through the tool's framing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "link_harness.h"
#include "protocol/frame_types.h"
#include "sim/crc16_modbus.h"
#include "sim/upgrade_receiver_serial.h"
#include "upgrade_packets.h"

namespace tarnwick::sim::testing {
namespace {

using Route = ToolMessage::Route;

TEST(Crc16Modbus, MatchesTheStandardCheckValues) {
  EXPECT_EQ(Crc16Modbus(Hex("31 32 33 34 35 36 37 38 39")), 0x4B37);  // "123456789"
  // The default sensor command ends in its CRC, low byte first: C5 CB.
  EXPECT_EQ(Crc16Modbus(Hex("01 03 00 04 00 01")), 0xCBC5);
  // With no input the CRC register keeps its starting value.
  EXPECT_EQ(Crc16Modbus({}), 0xFFFF);
}

// What the tool reads of a serial-upgrade reply: byte 8 the code, byte 11 the result.
void ExpectSerialReply(const std::optional<ToolMessage>& m, std::uint8_t code,
                       std::uint8_t result) {
  // These ASSERTs leave only the helper, but they guard the reads below: byte 11 exists only in a
  // reply of at least 12 bytes.
  ASSERT_TRUE(m.has_value()) << "no reply";
  ASSERT_EQ(m->route, Route::SerialUpgrade) << "starts with 5E and ends with 0A";
  ASSERT_GT(m->bytes.size(), 11u);
  EXPECT_EQ(m->bytes[8], code);
  EXPECT_EQ(m->bytes[11], result);
}

// The parameter is the image size. Each test makes its own harness and must call EnterUpgrade on
// it before the first data packet.
class SerialUpgrade : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tarnwick-sim-serial-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The smoke page's "NB FOTA" and its answer put the terminal into upgrade mode.
  static void EnterUpgrade(LinkHarness& h) {
    // The answer is an ordinary device frame, unlike the replies to data packets, so it is checked
    // by its route and its code in byte 6.
    const auto answer = h.Exchange(Hex("5E FF FF FF FF B1 D5 01 00 E1 16"));
    ASSERT_TRUE(answer && answer->route == Route::Frame);
    EXPECT_EQ(answer->bytes[6], frame_code::kNbUpgrade);
  }

  std::filesystem::path dir_;
};

TEST_P(SerialUpgrade, WholeImageArrivesAndIsVerified) {
  const Bytes image = TestImage(GetParam());
  SimConfig c = ConfigFor(TerminalKind::Smoke);
  c.imageOut = (dir_ / "image.bin").string();
  LinkHarness h(c);
  EnterUpgrade(h);

  // A serial data packet has no first-block marker or block number, so the image is rebuilt purely
  // from the order of arrival.
  for (auto block : Blocks(image)) {
    const Bytes packet = SerialDataPacket(block);
    // The 14 extra bytes are 5E, six FF, B4 05, two length bytes, two CRC bytes and 0A.
    EXPECT_EQ(packet.size(), block.size() + 14);
    ExpectSerialReply(h.Exchange(packet), 0x05, 0x01);
  }
  ExpectSerialReply(h.Exchange(SerialEndPacket(Sum32(image), image.size())), 0x06, 0x01);

  ASSERT_TRUE(h.Sim().LastImage().has_value());
  EXPECT_EQ(*h.Sim().LastImage(), image);
  std::ifstream file(c.imageOut, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), image);
  EXPECT_TRUE(h.LogHas("verified"));
}

TEST_P(SerialUpgrade, CorruptedBlockGetsResultZeroAndIsNotKept) {
  const Bytes image = TestImage(GetParam());
  LinkHarness h(ConfigFor(TerminalKind::Smoke));
  EnterUpgrade(h);
  const auto blocks = Blocks(image);

  Bytes bad = SerialDataPacket(blocks[0]);
  // Data starts at byte 11, after nine header bytes and the two length bytes. The CRC is left as
  // it was and no longer matches.
  bad[11] ^= 0x01;  // one data bit flipped on the line
  ExpectSerialReply(h.Exchange(bad), 0x05, 0x00);

  // The tool sends nothing again by itself; a second try of the same block goes through.
  for (auto block : blocks) ExpectSerialReply(h.Exchange(SerialDataPacket(block)), 0x05, 0x01);
  // This also proves the bad block was dropped: for a 1000-byte image, keeping it would leave 1512
  // bytes and fail the size check.
  ExpectSerialReply(h.Exchange(SerialEndPacket(Sum32(image), image.size())), 0x06, 0x01);
  EXPECT_EQ(h.Sim().LastImage(), image);
}

TEST_P(SerialUpgrade, EndPacketThatDisagreesGetsResultZero) {
  const Bytes image = TestImage(GetParam());
  struct Case {
    const char* name;
    std::uint32_t sum;
    std::uint32_t size;
  };
  // SerialEndPacket computes its CRC over the altered values, so the packet is intact and the
  // refusal can only come from comparing it with the received image.
  const Case cases[] = {{"sum", Sum32(image) + 1, static_cast<std::uint32_t>(image.size())},
                        {"size", Sum32(image), static_cast<std::uint32_t>(image.size() + 1)}};
  for (const Case& c : cases) {
    LinkHarness h(ConfigFor(TerminalKind::Smoke));
    EnterUpgrade(h);
    for (auto block : Blocks(image)) h.Exchange(SerialDataPacket(block));
    ExpectSerialReply(h.Exchange(SerialEndPacket(c.sum, c.size)), 0x06, 0x00);
    EXPECT_FALSE(h.Sim().LastImage().has_value()) << c.name;
  }
}

// 512 is one full block, 1024 two, 1537 three and a single byte, 1000 a full block and a short
// one, and 1 the smallest image.
INSTANTIATE_TEST_SUITE_P(Sizes, SerialUpgrade, ::testing::Values(1000, 1024, 1, 512, 1537));

TEST(SerialUpgradeProtocol, MalformedPacketsGetTheFailureReply) {
  const Bytes block = TestImage(100);
  Bytes crcOff = SerialDataPacket(block);
  // The second byte from the end is the low half of the CRC; 0A follows it.
  crcOff[crcOff.size() - 2] ^= 0xFF;
  Bytes longer = SerialDataPacket(block);
  longer[10] = 101;  // length field says one byte more than the packet holds
  // Length and CRC agree here; the block is simply one byte over the 512 limit.
  Bytes tooBig = SerialDataPacket(TestImage(513));
  Bytes noTail = SerialDataPacket(block);
  // The packet still starts with 5E and ends with 0A, but is 115 bytes long where its length field
  // implies 114, and 0D stands where the tail belongs.
  noTail.back() = 0x0D;
  noTail.push_back(0x0A);
  for (const Bytes& packet : {crcOff, longer, tooBig, noTail}) {
    SerialUpgradeReceiver r;
    // The receiver is driven directly, without the harness, so it has to be armed here rather than
    // by the enter-upgrade command.
    r.Arm();
    const UpgradeOutcome out = r.OnPacket(packet);
    EXPECT_EQ(out.step, UpgradeStep::Failed) << out.note;
    EXPECT_EQ(out.reply, SerialUpgradeReceiver::BlockReply(0x00));
    // A refused packet must add nothing to the count of received bytes.
    EXPECT_EQ(r.Received(), 0u);
  }
}

TEST(SerialUpgradeProtocol, PacketsBeforeTheEnterUpgradeAnswerAreIgnored) {
  LinkHarness h(ConfigFor(TerminalKind::Smoke));
  EXPECT_FALSE(h.Exchange(SerialDataPacket(TestImage(10)), 300).has_value());
  EXPECT_TRUE(h.bursts.empty());
  // The tool sees only silence, so the log is the one place that says why the packet was dropped.
  EXPECT_TRUE(h.LogHas("before the enter-upgrade command"));
}

TEST(SerialUpgradeProtocol, OtherKindsDoNotTakeSerialUpgradePackets) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  // Entering upgrade mode first rules out a missing command as the reason for the silence that
  // follows.
  h.Exchange(Command(frame_type::kHumidity, frame_code::kEnterUpgrade, Hex("12 34")));
  EXPECT_FALSE(h.Exchange(SerialDataPacket(TestImage(10)), 300).has_value());
}

TEST(SerialUpgradeProtocol, EnterUpgradeAgainStartsANewImage) {
  LinkHarness h(ConfigFor(TerminalKind::Smoke));
  const Bytes enter = Hex("5E FF FF FF FF B1 D5 01 00 E1 16");
  h.Exchange(enter);
  // If these 300 bytes survived the second command, the receiver would hold 1000 bytes and the end
  // packet for 700 would be refused.
  h.Exchange(SerialDataPacket(TestImage(300)));  // an abandoned transfer
  h.Exchange(enter);
  const Bytes image = TestImage(700);
  for (auto block : Blocks(image)) h.Exchange(SerialDataPacket(block));
  ExpectSerialReply(h.Exchange(SerialEndPacket(Sum32(image), image.size())), 0x06, 0x01);
  EXPECT_EQ(h.Sim().LastImage(), image);
}

TEST(SerialUpgradeProtocol, RepliesAreNotDeviceFrames) {
  // The tool routes a reply by its first and last byte; it must never pass the frame check.
  for (std::uint8_t result : {0x00, 0x01}) {
    // Both reply builders are tried with both results, since a reply taken for a device frame
    // would never reach the upgrade.
    for (const Bytes& reply :
         {SerialUpgradeReceiver::BlockReply(result), SerialUpgradeReceiver::FinalReply(result)}) {
      EXPECT_EQ(reply.front(), 0x5E);
      EXPECT_EQ(reply.back(), 0x0A);
      EXPECT_FALSE(CheckFrame(reply));
    }
  }
}

}  // namespace
}  // namespace tarnwick::sim::testing
