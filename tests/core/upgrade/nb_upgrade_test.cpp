/*
 * Drives the NB upgrade against an in-memory image source and checks the packets byte by byte.
 * Choosing a file sets the progress range, starting sends the first block, and each "ACK" draws
 * the next block and finally the end packet, after which "ECK" or "DCK" decides the outcome. An
 * "ACK" of kind F3 goes through the blocks the same way but finishes without an end packet. Other
 * tests cover stopping, refused files, replies that must be ignored, and changes to the image
 * while it is being sent.
 */
#include "upgrade/nb_upgrade.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "upgrade/memory_image_source.h"
#include "upgrade/upgrade_texts.h"
#include "upgrade_test_util.h"

namespace tarnwick {
namespace {

using test::Bytes;
using test::Hex;
using test::NbReply;
using test::TestImage;
using test::ToBytes;

const std::string kPath = "/firmware/collector.bin";
const Bytes kAck = NbReply(0xEF, "ACK");
const Bytes kAckNoEnd = NbReply(0xF3, "ACK");
const Bytes kEck = NbReply(0xEF, "ECK");
const Bytes kDck = NbReply(0xEF, "DCK");

// Data packet: FA 80 EF marker, N high/low, the data, 8-bit sum of all before it, 0D.
void ExpectDataPacket(std::span<const std::uint8_t> packet, std::uint8_t marker,
                      std::span<const std::uint8_t> data, std::uint8_t sum) {
  // Six bytes stand before the data and two after it. A mismatch leaves only this helper, not the
  // calling test, but it keeps the indexing below within the packet.
  ASSERT_EQ(packet.size(), data.size() + 8);
  EXPECT_EQ(ToBytes(packet.first(4)), (Bytes{0xFA, 0x80, 0xEF, marker}));
  // High byte first: 488 is 0x01E8 and goes out as 01 E8.
  EXPECT_EQ(packet[4], data.size() >> 8);
  EXPECT_EQ(packet[5], data.size() & 0xFF);
  EXPECT_EQ(ToBytes(packet.subspan(6, data.size())), ToBytes(data));
  EXPECT_EQ(packet[6 + data.size()], sum);
  EXPECT_EQ(packet.back(), 0x0D);
}

class NbUpgradeTest : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT works only in functions that return void. An image that could not
  // be chosen is marked as a failure, but Start() still runs.
  UpgradeStep ChooseAndStart(std::size_t size) {
    images.Put(kPath, TestImage(size));
    EXPECT_TRUE(upgrade.ChooseFile(kPath).message.empty());
    return upgrade.Start(kPath);
  }

  // Must stay above `upgrade`, which is constructed from it: members are built in the order of
  // declaration.
  MemoryImageSource images;
  NbUpgrade upgrade{images};
};

// `blocks` and `sums` run in parallel, one entry per data packet. Each sum covers the packet's
// header as well as its data, so blocks with the same content but another marker or length differ
// in it. `range` equals the number of blocks.
struct TransferCase {
  std::size_t size;
  std::vector<std::size_t> blocks;
  std::vector<std::uint8_t> sums;
  int range;
  const char* endPacket;
  friend void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.size << " bytes"; }
};

class NbTransferTest : public NbUpgradeTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(NbTransferTest, SendsEveryBlockThenTheEndPacketThenTakesTheVerdict) {
  const TransferCase& c = GetParam();
  const Bytes image = TestImage(c.size);
  images.Put(kPath, image);
  ASSERT_TRUE(upgrade.ChooseFile(kPath).message.empty());
  // The range is already known once the file is chosen, before anything is sent.
  EXPECT_EQ(upgrade.ProgressMaximum(), c.range);

  std::size_t offset = 0;
  for (std::size_t k = 0; k < c.blocks.size(); ++k) {
    SCOPED_TRACE("block " + std::to_string(k));
    // The first block comes from Start(); each later one is the answer to the "ACK" for the block
    // before it.
    UpgradeStep step = k == 0 ? upgrade.Start(kPath) : upgrade.OnReply(0xEF, kAck);
    // Only the first block of a transfer carries marker 00.
    ExpectDataPacket(step.packet, k == 0 ? 0x00 : 0x01,
                     std::span(image).subspan(offset, c.blocks[k]), c.sums[k]);
    // The position counts blocks sent, not blocks acknowledged, so it reaches the maximum with the
    // last block and the end packet does not move it.
    EXPECT_EQ(upgrade.ProgressPosition(), static_cast<int>(k) + 1);
    offset += c.blocks[k];
  }

  // This "ACK" answers the last block. With no data left, it draws the end packet.
  UpgradeStep step = upgrade.OnReply(0xEF, kAck);
  EXPECT_EQ(ToBytes(step.packet), Hex(c.endPacket));
  EXPECT_TRUE(step.message.empty());
  // The image stays open until the collector's verdict.
  EXPECT_TRUE(upgrade.FileOpen());
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::EndSent);
  EXPECT_EQ(upgrade.ProgressPosition(), c.range);

  step = upgrade.OnReply(0xEF, kEck);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kUpgradeSucceededText);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_FALSE(images.IsOpen());
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Succeeded);
}

// In the end packet for 1000 bytes, marker FF and length 8 are followed by the size 00 00 03 e8
// and the image's 32-bit sum 00 01 e6 5a. The bytes before 9c add up to 1436, and 1436 - 5 * 256 =
// 156 = 0x9C. The 1024-byte image fills two blocks exactly, so no empty third block may follow.
// Test names come from the sizes, which must therefore differ.
INSTANTIATE_TEST_SUITE_P(
    Images, NbTransferTest,
    ::testing::Values(
        // 520 + 496 bytes on the line, bar 0..2
        TransferCase{
            1000, {512, 488}, {0xB6, 0x62}, 2, "fa 80 ef ff 00 08 00 00 03 e8 00 01 e6 5a 9c 0d"},
        TransferCase{
            1024, {512, 512}, {0xB6, 0x1B}, 2, "fa 80 ef ff 00 08 00 00 04 00 00 01 ea fa 59 0d"},
        TransferCase{1500,
                     {512, 512, 476},
                     {0xB6, 0x1B, 0xDA},
                     3,
                     "fa 80 ef ff 00 08 00 00 05 dc 00 02 d9 8d b9 0d"}),
    [](const auto& info) { return "Bytes" + std::to_string(info.param.size); });

// The header adds 0xFA + 0x80 + 0xEF + 3 = 620 and the data 6; 626 modulo 256 is 0x72.
TEST_F(NbUpgradeTest, SmallImageGoesInOnePacketWithItsSum) {
  images.Put(kPath, Hex("01 02 03"));
  ASSERT_TRUE(upgrade.ChooseFile(kPath).message.empty());
  EXPECT_EQ(ToBytes(upgrade.Start(kPath).packet), Hex("fa 80 ef 00 00 03 01 02 03 72 0d"));
}

// An "ACK" is no verdict. Once the end packet is out, another one repeats it unchanged and the
// transfer goes on waiting, so a lost end packet can be made good.
TEST_F(NbUpgradeTest, RepeatedAckAfterTheEndPacketSendsTheSameEndPacket) {
  ASSERT_EQ(ChooseAndStart(1000).packet.size(), 520u);
  ASSERT_EQ(upgrade.OnReply(0xEF, kAck).packet.size(), 496u);
  const Bytes end = ToBytes(upgrade.OnReply(0xEF, kAck).packet);
  ASSERT_EQ(end, Hex("fa 80 ef ff 00 08 00 00 03 e8 00 01 e6 5a 9c 0d"));
  EXPECT_EQ(ToBytes(upgrade.OnReply(0xEF, kAck).packet), end);
  EXPECT_TRUE(upgrade.FileOpen());
}

TEST_F(NbUpgradeTest, F3AckEndsTheTransferWithoutAnEndPacket) {
  ASSERT_EQ(ChooseAndStart(1000).packet.size(), 520u);
  // While data is left, an F3 "ACK" asks for the next block just as an EF one does; the kinds part
  // ways only after the last block.
  UpgradeStep step = upgrade.OnReply(0xF3, kAckNoEnd);
  ASSERT_EQ(step.packet.size(), 496u);
  EXPECT_EQ(step.packet[3], 0x01);

  step = upgrade.OnReply(0xF3, kAckNoEnd);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kUpgradeSucceededText);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_FALSE(images.IsOpen());
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Succeeded);
}

// The same letters under kind F3 must leave the transfer running, without a message.
TEST_F(NbUpgradeTest, DckReportsAFailedCheckOnlyWithKindEF) {
  ASSERT_FALSE(ChooseAndStart(1000).packet.empty());
  UpgradeStep step = upgrade.OnReply(0xF3, NbReply(0xF3, "DCK"));
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.empty());
  EXPECT_TRUE(upgrade.FileOpen());

  step = upgrade.OnReply(0xEF, kDck);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kCheckFailedText);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Failed);

  // A new "APP升级" starts over from the first block.
  step = upgrade.Start(kPath);
  // 512 + 8 bytes with marker 00: the restart sends the first block again and does not resume at
  // the second.
  ASSERT_EQ(step.packet.size(), 520u);
  EXPECT_EQ(step.packet[3], 0x00);
}

TEST_F(NbUpgradeTest, RepliesThatAreNotUnderstoodAreIgnored) {
  ASSERT_FALSE(ChooseAndStart(1024).packet.empty());
  // The letters must match in capitals and in full, and the kind must fit them: "ECK" counts only
  // under EF, and "ACK" only under EF or F3.
  const Bytes ignored[] = {
      NbReply(0xEF, "ACX"),        NbReply(0xEF, "ack"), NbReply(0xF3, "ECK"),
      NbReply(0x00, "ACK"),        NbReply(0xF0, "ACK"),
      Hex("fa 80 ef 00 41 43 0d"),  // letters cut short
  };
  for (const Bytes& reply : ignored) {
    // The third byte of a reply is its kind, passed separately as well.
    UpgradeStep step = upgrade.OnReply(reply[2], reply);
    EXPECT_TRUE(step.packet.empty());
    EXPECT_TRUE(step.message.empty());
  }
  EXPECT_TRUE(upgrade.FileOpen());
  EXPECT_EQ(upgrade.ProgressPosition(), 1);
  // The next valid "ACK" still draws the second full block, so none of the ignored replies used up
  // data.
  EXPECT_EQ(upgrade.OnReply(0xEF, kAck).packet.size(), 520u);
}

// The choice and the start each refuse the image, so Start() does not rely on the caller having
// heeded the first message.
TEST_F(NbUpgradeTest, EmptyImageIsRefusedWithAMessage) {
  images.Put(kPath, {});
  EXPECT_EQ(upgrade.ChooseFile(kPath).message.text, EmptyImageText(kPath));
  UpgradeStep step = upgrade.Start(kPath);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text, EmptyImageText(kPath));
  EXPECT_EQ(upgrade.ProgressPosition(), 0);
}

TEST_F(NbUpgradeTest, StopMidTransferClosesResetsAndSendsNothing) {
  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  ASSERT_FALSE(upgrade.OnReply(0xEF, kAck).packet.empty());
  UpgradeStep step = upgrade.Stop();
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kStopSucceededText);
  EXPECT_EQ(upgrade.ProgressPosition(), 0);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_FALSE(images.IsOpen());
}

// However the transfer ended, a late "ACK" reads nothing and sends nothing, above all no end
// packet.
struct EndingCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing. Each receives a
  // transfer whose first block of 512 bytes is already out.
  void (*end)(NbUpgrade&);
  friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class NbAckAfterEndTest : public NbUpgradeTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(NbAckAfterEndTest, SendsNothing) {
  ASSERT_FALSE(ChooseAndStart(1000).packet.empty());
  GetParam().end(upgrade);
  // Makes sure the ending really closed the image; otherwise the checks below would be about a
  // transfer still running.
  ASSERT_FALSE(upgrade.FileOpen());
  for (const Bytes& ack : {kAck, kAckNoEnd}) {
    UpgradeStep step = upgrade.OnReply(ack[2], ack);
    EXPECT_TRUE(step.packet.empty());
    EXPECT_TRUE(step.message.empty());
  }
  // Counted in the source itself, so a read on the closed image shows up even if its result was
  // dropped.
  EXPECT_EQ(images.ReadsWhileClosed(), 0);
}

// The image has 1000 bytes in two blocks. In "Eck" the first "ACK" draws block two, the second the
// end packet, and only then does "ECK" count. In "F3Finished" the second "ACK" already ends the
// transfer.
INSTANTIATE_TEST_SUITE_P(
    Endings, NbAckAfterEndTest,
    ::testing::Values(EndingCase{"Stop", [](NbUpgrade& u) { (void)u.Stop(); }},
                      EndingCase{"Eck",
                                 [](NbUpgrade& u) {
                                   (void)u.OnReply(0xEF, kAck);
                                   (void)u.OnReply(0xEF, kAck);
                                   (void)u.OnReply(0xEF, kEck);
                                 }},
                      EndingCase{"Dck", [](NbUpgrade& u) { (void)u.OnReply(0xEF, kDck); }},
                      EndingCase{"F3Finished",
                                 [](NbUpgrade& u) {
                                   (void)u.OnReply(0xF3, kAckNoEnd);
                                   (void)u.OnReply(0xF3, kAckNoEnd);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NbUpgradeTest, EmptyPathShowsThePathMessage) {
  UpgradeStep step = upgrade.Start("");
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kPathEmptyText);
}

TEST_F(NbUpgradeTest, FileThatCannotBeOpenedIsNamedWithTheReason) {
  UpgradeStep step = upgrade.ChooseFile("/firmware/gone.bin");
  EXPECT_TRUE(step.message.error);
  EXPECT_NE(step.message.text.Text().find("/firmware/gone.bin"), std::string::npos);
  EXPECT_NE(step.message.text.Text().find("No such file"), std::string::npos);
  // A failed start must leave nothing running, so the "ACK" that follows sends nothing and does
  // not touch the source.
  step = upgrade.Start("/firmware/gone.bin");
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.error);
  EXPECT_TRUE(upgrade.OnReply(0xEF, kAck).packet.empty());
  EXPECT_EQ(images.ReadsWhileClosed(), 0);
}

// Read whole at "APP升级": a file cut or replaced on disk later changes nothing that is sent.
TEST_F(NbUpgradeTest, ImageChangedOnDiskMidTransferIsSentAsItWasAtStart) {
  const Bytes image = TestImage(1000);
  ASSERT_FALSE(ChooseAndStart(1000).packet.empty());
  // Read from the shortened image, the second block would have only 600 - 512 = 88 bytes; the full
  // 488 must still come.
  images.Truncate(kPath, 600);
  UpgradeStep step = upgrade.OnReply(0xEF, kAck);
  ASSERT_EQ(step.packet.size(), 496u);
  EXPECT_EQ(ToBytes(step.packet.subspan(6, 488)), Bytes(image.begin() + 512, image.end()));
  images.Put(kPath, TestImage(1200));
  step = upgrade.OnReply(0xEF, kAck);
  // 8 bytes of content and 8 around them. The size in it is 0x3E8 = 1000, not the 1200 of the
  // image put there meanwhile.
  ASSERT_EQ(step.packet.size(), 16u);
  EXPECT_EQ(ToBytes(step.packet.subspan(6, 4)), Hex("00 00 03 e8"));
}

// "ECK" is the verdict on the end packet: before it went out it is logged and ignored. "DCK"
// ends a running transfer whenever it comes (the collector refuses a spoilt block with it).
TEST_F(NbUpgradeTest, EckBeforeTheEndPacketIsOnlyLogged) {
  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  // Kept to show that the early "ECK" leaves the sum alone; a changed sum would spoil the end
  // packet sent later.
  const std::uint32_t sum = upgrade.RunningSum();
  UpgradeStep step = upgrade.OnReply(0xEF, kEck);
  EXPECT_TRUE(step.message.empty());
  EXPECT_NE(step.log.Text().find("ECK"), std::string::npos);
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Sending);
  EXPECT_EQ(upgrade.RunningSum(), sum);
  // The transfer goes on with its second full block as if the "ECK" had not come.
  EXPECT_EQ(upgrade.OnReply(0xEF, kAck).packet.size(), 520u);

  step = upgrade.OnReply(0xEF, kDck);
  EXPECT_EQ(step.message.text.Text(), kCheckFailedText);
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Failed);
  // The first "DCK" already ended the transfer, so the repeat is logged but shows the user no
  // second message.
  step = upgrade.OnReply(0xEF, kDck);  // nothing runs any more
  EXPECT_TRUE(step.message.empty());
  EXPECT_FALSE(step.log.empty());
}

}  // namespace
}  // namespace tarnwick
