// The liquid-level collector's side of the NB firmware upgrade, driven through the tool's
// framing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "link_harness.h"
#include "protocol/frame_types.h"
#include "sim/upgrade_receiver_nb.h"
#include "upgrade_packets.h"

namespace tarnwick::sim::testing {
namespace {

using Route = ToolMessage::Route;

// What the tool reads of an NB reply: byte 2 the kind, bytes 4..6 the letters.
void ExpectNbReply(const std::optional<ToolMessage>& m, std::uint8_t kind, const char* letters) {
  // A failed ASSERT returns from this helper only, not from the test that called it. It still
  // keeps the reads below from touching an empty optional or a reply too short for byte 6.
  ASSERT_TRUE(m.has_value()) << "no reply";
  ASSERT_EQ(m->route, Route::NbUpgrade) << "starts with FA and ends with 0D";
  ASSERT_GE(m->bytes.size(), 7u);
  EXPECT_EQ(m->bytes[2], kind);
  EXPECT_EQ(std::string(m->bytes.begin() + 4, m->bytes.begin() + 7), letters);
}

// `kind` serves twice: it sets the reply kind in the simulator's configuration, and it is the byte
// the test then expects in each "ACK".
struct NbCase {
  std::size_t size;
  NbReplyKind kind;
};

class NbUpgrade : public ::testing::TestWithParam<NbCase> {
 protected:
  void SetUp() override {
    // Process id, size and kind all go into the name, so parallel runs and different parameters
    // never share an image file.
    dir_ =
        std::filesystem::temp_directory_path() /
        ("tarnwick-sim-nb-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().size) +
         "-" + std::to_string(static_cast<int>(GetParam().kind)));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_P(NbUpgrade, WholeImageArrivesWithTheRightVerdict) {
  const Bytes image = TestImage(GetParam().size);
  SimConfig c = ConfigFor(TerminalKind::Level);
  c.nbReplyKind = GetParam().kind;
  c.imageOut = (dir_ / "image.bin").string();
  LinkHarness h(c);
  const auto kind = static_cast<std::uint8_t>(GetParam().kind);

  // The NB area's "进升级" first, as the tool offers it; the collector answers and waits.
  const auto entered = h.Exchange(Hex("5E FF FF FF FF B3 D5 01 00 E3 16"));
  // The optional is tested before its route is read; a missing answer ends the test here instead
  // of being dereferenced.
  ASSERT_TRUE(entered && entered->route == Route::Frame);

  const auto blocks = Blocks(image);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Marker 0x00 opens an image and 0x01 continues it, so only block 0 may carry 0x00. An image
    // of 1000 bytes goes out as blocks of 512 and 488, in packets of 520 and 496 bytes.
    const Bytes packet = NbDataPacket(i == 0 ? 0x00 : 0x01, blocks[i]);
    // The 8 extra bytes are FA 80 EF, the marker, two length bytes, the sum and the closing 0D.
    EXPECT_EQ(packet.size(), blocks[i].size() + 8);
    ExpectNbReply(h.Exchange(packet), kind, "ACK");
  }
  if (GetParam().kind == NbReplyKind::Ef) {
    const Bytes end = NbEndPacket(image.size(), Sum32(image));
    // Six header bytes, four of size, four of sum, the packet sum and 0D make 16.
    ASSERT_EQ(end.size(), 16u);
    ExpectNbReply(h.Exchange(end), 0xEF, "ECK");
    EXPECT_EQ(h.Sim().LastImage(), image);
  }
  // The 0xF3 kind gets no end packet: the image on disk is whatever has arrived.
  std::ifstream file(c.imageOut, std::ios::binary);
  // The stream-buffer iterator reads raw bytes without skipping whitespace, which image data may
  // well contain.
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), image);
}

TEST_P(NbUpgrade, CorruptedPacketGetsDck) {
  const Bytes image = TestImage(GetParam().size);
  SimConfig c = ConfigFor(TerminalKind::Level);
  c.nbReplyKind = GetParam().kind;
  LinkHarness h(c);
  const auto blocks = Blocks(image);
  Bytes bad = NbDataPacket(0x00, blocks[0]);
  // Byte 6 is the first data byte. TestImage starts with 0x00, so it becomes 0x40 while the packet
  // keeps the sum of the original; header and length stay valid.
  bad[6] ^= 0x40;
  // "DCK" only means something to the tool in the 0xEF kind, so failures always use it.
  ExpectNbReply(h.Exchange(bad), 0xEF, "DCK");
  EXPECT_FALSE(h.Sim().LastImage().has_value());
  // The tool starts over from the first block and gets through.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // The retry opens with marker 0x00 again, because the refused packet started no image that
    // 0x01 could continue.
    ExpectNbReply(h.Exchange(NbDataPacket(i == 0 ? 0x00 : 0x01, blocks[i])),
                  static_cast<std::uint8_t>(GetParam().kind), "ACK");
  }
}

// 1000 ends in a short block, 1024 fills two blocks exactly, 1 is a lone byte, and 2049 leaves one
// byte after four full blocks.
INSTANTIATE_TEST_SUITE_P(
    SizesAndKinds, NbUpgrade,
    ::testing::Values(NbCase{1000, NbReplyKind::Ef}, NbCase{1024, NbReplyKind::Ef},
                      NbCase{1000, NbReplyKind::F3}, NbCase{1024, NbReplyKind::F3},
                      NbCase{1, NbReplyKind::Ef}, NbCase{2049, NbReplyKind::Ef}));

// Each case breaks one of the end packet's three checks. In the first two NbEndPacket computes the
// packet sum over the altered fields, so the packet itself is well formed and only disagrees with
// the data received.
TEST(NbUpgradeProtocol, EndPacketThatDisagreesGetsDck) {
  const Bytes image = TestImage(1000);
  struct Case {
    const char* name;
    Bytes end;
  };
  Bytes sumByteOff = NbEndPacket(image.size(), Sum32(image));
  // Byte 14 is the packet sum, right after the 14 bytes it covers.
  ++sumByteOff[14];
  const Case cases[] = {
      {"image sum", NbEndPacket(image.size(), Sum32(image) ^ 0x100)},
      {"size", NbEndPacket(image.size() - 1, Sum32(image))},
      {"packet sum", sumByteOff},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so that one refused end packet cannot influence the next
    // transfer.
    LinkHarness h(ConfigFor(TerminalKind::Level));
    const auto blocks = Blocks(image);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      h.Exchange(NbDataPacket(i == 0 ? 0x00 : 0x01, blocks[i]));
    }
    ExpectNbReply(h.Exchange(c.end), 0xEF, "DCK");
    EXPECT_FALSE(h.Sim().LastImage().has_value()) << c.name;
  }
}

TEST(NbUpgradeProtocol, LaterBlockWithoutAFirstOneGetsDck) {
  NbUpgradeReceiver r;
  // The receiver is fresh, so the packet is well formed and only its place in the sequence is
  // wrong.
  const UpgradeOutcome out = r.OnPacket(NbDataPacket(0x01, TestImage(16)));
  EXPECT_EQ(out.step, UpgradeStep::Failed);
  EXPECT_EQ(out.reply, NbUpgradeReceiver::Reply(0xEF, "DCK"));
}

TEST(NbUpgradeProtocol, FirstBlockStartsOverMidTransfer) {
  // "APP升级" pressed again restarts from the first byte with marker 0x00.
  NbUpgradeReceiver r;
  const Bytes image = TestImage(600);
  // These 512 bytes must be dropped when the next 0x00 arrives. If they were kept, the receiver
  // would hold 512 + 600 = 1112 bytes and the end packet's size of 600 would not match.
  ASSERT_EQ(r.OnPacket(NbDataPacket(0x00, TestImage(512))).step, UpgradeStep::Progress);
  const auto blocks = Blocks(image);
  ASSERT_EQ(r.OnPacket(NbDataPacket(0x00, blocks[0])).step, UpgradeStep::Progress);
  ASSERT_EQ(r.OnPacket(NbDataPacket(0x01, blocks[1])).step, UpgradeStep::Progress);
  const UpgradeOutcome end = r.OnPacket(NbEndPacket(image.size(), Sum32(image)));
  EXPECT_EQ(end.step, UpgradeStep::Verified);
  EXPECT_EQ(end.image, image);
}

TEST(NbUpgradeProtocol, RepeatedEndPacketGetsTheSameVerdict) {
  // The tool sends the end packet again on a further "ACK"; a lost "ECK" must not turn into a
  // failure.
  NbUpgradeReceiver r;
  const Bytes image = TestImage(40);
  (void)r.OnPacket(NbDataPacket(0x00, image));
  const Bytes end = NbEndPacket(image.size(), Sum32(image));
  EXPECT_EQ(r.OnPacket(end).reply, NbUpgradeReceiver::Reply(0xEF, "ECK"));
  // The second verdict repeats the reply but carries no image, so a caller that stores whatever
  // image it is handed stores it once.
  const UpgradeOutcome again = r.OnPacket(end);
  EXPECT_EQ(again.reply, NbUpgradeReceiver::Reply(0xEF, "ECK"));
  EXPECT_FALSE(again.image.has_value()) << "not written a second time";
}

TEST(NbUpgradeProtocol, EnterUpgradeCommandAbandonsATransfer) {
  LinkHarness h(ConfigFor(TerminalKind::Level));
  ExpectNbReply(h.Exchange(NbDataPacket(0x00, TestImage(512))), 0xEF, "ACK");
  // After this command the 0x01 block has no first block to follow, so it is refused even though
  // the 512 bytes before it were acknowledged.
  h.Exchange(Hex("5E FF FF FF FF B3 D5 01 00 E3 16"));
  ExpectNbReply(h.Exchange(NbDataPacket(0x01, TestImage(10))), 0xEF, "DCK");
}

TEST(NbUpgradeProtocol, MalformedPacketsGetDck) {
  Bytes shortLength = NbDataPacket(0x00, TestImage(20));
  shortLength[5] = 19;
  Bytes wrongKind = NbDataPacket(0x00, TestImage(20));
  wrongKind[2] = 0xF3;
  // The sum is redone over everything before it, bytes 0..25 of 28, so that the kind byte is the
  // only thing wrong with this packet.
  wrongKind[wrongKind.size() - 2] = Sum8(std::span(wrongKind).first(wrongKind.size() - 2));
  // The other three are a marker that is neither 0x00 nor 0x01, a block one byte over 512, and a
  // packet too short to hold a header.
  for (const Bytes& packet : {shortLength, wrongKind, NbDataPacket(0x02, TestImage(20)),
                              NbDataPacket(0x00, TestImage(513)), Hex("FA 0D")}) {
    NbUpgradeReceiver r;
    EXPECT_EQ(r.OnPacket(packet).reply, NbUpgradeReceiver::Reply(0xEF, "DCK"));
  }
}

TEST(NbUpgradeProtocol, OnlyTheCollectorTakesNbPackets) {
  LinkHarness h(ConfigFor(TerminalKind::Smoke));
  EXPECT_FALSE(h.Exchange(NbDataPacket(0x00, TestImage(10)), 300).has_value());
}

TEST(NbUpgradeProtocol, RepliesAreNotDeviceFrames) {
  for (const char* letters : {"ACK", "DCK", "ECK"}) {
    for (std::uint8_t kind : {0xEF, 0xF3}) {
      const Bytes reply = NbUpgradeReceiver::Reply(kind, letters);
      EXPECT_EQ(reply.front(), 0xFA);
      EXPECT_EQ(reply.back(), 0x0D);
      // A reply closes with 0D, not the 16 that ends a device frame, and none of the six
      // combinations may pass as one.
      EXPECT_FALSE(CheckFrame(reply));
    }
  }
}

}  // namespace
}  // namespace tarnwick::sim::testing
