/*
 * Drives SerialUpgrade without a port: images come from a MemoryImageSource, terminal replies are
 * ready-made bytes, and the tests inspect the UpgradeStep a call returns. ChooseFile fills the
 * labels, Start yields the first block, an accepting reply with code 0x05 yields the next block
 * or, after the last, the end packet, and code 0x06 brings the verdict. Around that path the tests
 * cover refusals, stray replies, stops, restarts and images that change on disk. The expected CRCs
 * and end packets are literals tied to TestImage's byte pattern, so changing that pattern breaks
 * them.
 */
#include "upgrade/serial_upgrade.h"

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
using test::SerialReply;
using test::TestImage;
using test::ToBytes;

const std::string kPath = "/firmware/terminal_v2.bin";
// Accepts a data block: code 0x05 with 01 in byte 11. SerialReply puts the same two check bytes,
// 12 34, into every reply, so the outcome here rests on the code and on byte 11.
const Bytes kAccepted = SerialReply(0x05, 0x01);

// Data packet: 5E FF x6 B4 05, N high/low, the data, CRC high/low, 0A.
void ExpectDataPacket(std::span<const std::uint8_t> packet, std::span<const std::uint8_t> data,
                      std::uint16_t crc) {
  // The 14 extra bytes are 9 of head, 2 of length, 2 of CRC and the closing 0A, so 512 data bytes
  // make 526. A failed ASSERT leaves only this helper, not the calling test, but it keeps the
  // indexing below inside the packet.
  ASSERT_EQ(packet.size(), data.size() + 14);
  // std::span has no ==, so both sides are compared as vectors, which GoogleTest can also print.
  EXPECT_EQ(ToBytes(packet.first(9)), Hex("5e ff ff ff ff ff ff b4 05"));
  EXPECT_EQ(packet[9], data.size() >> 8);
  EXPECT_EQ(packet[10], data.size() & 0xFF);
  EXPECT_EQ(ToBytes(packet.subspan(11, data.size())), ToBytes(data));
  EXPECT_EQ(packet[11 + data.size()], crc >> 8);
  EXPECT_EQ(packet[12 + data.size()], crc & 0xFF);
  EXPECT_EQ(packet.back(), 0x0A);
}

// Each test gets its own empty image source and idle upgrade, so nothing carries over from one
// test to the next.
class SerialUpgradeTest : public ::testing::Test {
 protected:
  // Chooses and starts an image of `size` bytes; returns the step of "APP升级".
  UpgradeStep ChooseAndStart(std::size_t size) {
    images.Put(kPath, TestImage(size));
    // EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(upgrade.ChooseFile(kPath).message.empty());
    return upgrade.Start(kPath);
  }

  // Must stay declared before `upgrade`, which is built on a reference to it and has to be
  // destroyed first.
  MemoryImageSource images;
  SerialUpgrade upgrade{images};
};

// One image size with what its transfer must show: `blocks` and `crcs` run in parallel, one entry
// per data packet, `range` is the bar's maximum and equals the number of blocks, and `endPacket`
// is hex text for Hex().
struct TransferCase {
  std::size_t size;
  std::vector<std::size_t> blocks;
  std::vector<std::uint16_t> crcs;
  int range;
  const char* sizeLabel;
  const char* endPacket;
  friend void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.size << " bytes"; }
};

// Adds the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class SerialTransferTest : public SerialUpgradeTest,
                           public ::testing::WithParamInterface<TransferCase> {};

// Walks a whole transfer. Start gives block 0 and each acceptance gives the following one, so the
// packet checked in pass k is the answer to the acceptance of block k - 1. The bar counts blocks
// sent, not blocks confirmed, hence k + 1 right after the packet appears.
TEST_P(SerialTransferTest, SendsEveryBlockThenTheEndPacketThenReportsSuccess) {
  const TransferCase& c = GetParam();
  const Bytes image = TestImage(c.size);
  images.Put(kPath, image);

  UpgradeStep step = upgrade.ChooseFile(kPath);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.empty());
  EXPECT_EQ(upgrade.FileNameLabel(), "terminal_v2.bin");
  EXPECT_EQ(upgrade.SizeLabel(), c.sizeLabel);
  EXPECT_EQ(upgrade.ProgressMaximum(), c.range);
  EXPECT_EQ(upgrade.ProgressPosition(), 0);

  std::size_t offset = 0;
  for (std::size_t k = 0; k < c.blocks.size(); ++k) {
    SCOPED_TRACE("block " + std::to_string(k));
    step = k == 0 ? upgrade.Start(kPath) : upgrade.OnReply(0x05, kAccepted);
    ExpectDataPacket(step.packet, std::span(image).subspan(offset, c.blocks[k]), c.crcs[k]);
    EXPECT_TRUE(step.message.empty());
    EXPECT_EQ(upgrade.ProgressPosition(), static_cast<int>(k) + 1);
    offset += c.blocks[k];
  }

  // Accepting the last block brings the end packet. The bar stays at its end, since the end packet
  // is no block, and success is not reported until the 0x06 reply.
  step = upgrade.OnReply(0x05, kAccepted);
  EXPECT_EQ(ToBytes(step.packet), Hex(c.endPacket));
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_FALSE(images.IsOpen());
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::EndSent);
  EXPECT_EQ(upgrade.ProgressPosition(), c.range);

  step = upgrade.OnReply(0x06, SerialReply(0x06, 0x01));
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kUpgradeSucceededText);
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Succeeded);
  // The sum must be back at zero, or the next image's end packet would carry this one's bytes too.
  EXPECT_EQ(upgrade.RunningSum(), 0u);
}

// The end packet holds the sum of the image's bytes in bytes 11 to 14 and its size in bytes 15 to
// 18. For 1000 bytes the pattern 0..250 runs three times (3 * 31375) and then 0..246 (30381),
// which gives 124506 = 0x0001E65A, and 1000 = 0x000003E8. The first CRC is 0x23E7 in all three
// cases because the first 512 bytes do not depend on the size.
INSTANTIATE_TEST_SUITE_P(
    Images, SerialTransferTest,
    ::testing::Values(
        // 526 + 502 bytes on the line, bar 0..2
        TransferCase{1000,
                     {512, 488},
                     {0x23E7, 0x766C},
                     2,
                     "1.000 kb",
                     "5e ff ff ff ff ff ff b5 06 00 04 00 01 e6 5a 00 00 03 e8 7e 1e 0a"},
        TransferCase{1024,
                     {512, 512},
                     {0x23E7, 0x244F},
                     2,
                     "1.024 kb",
                     "5e ff ff ff ff ff ff b5 06 00 04 00 01 ea fa 00 00 04 00 d5 9c 0a"},
        TransferCase{1500,
                     {512, 512, 476},
                     {0x23E7, 0x244F, 0x7DAA},
                     3,
                     "1.500 kb",
                     "5e ff ff ff ff ff ff b5 06 00 04 00 02 d9 8d 00 00 05 dc 14 5e 0a"}),
    [](const auto& info) { return "Bytes" + std::to_string(info.param.size); });

// Small enough to check the whole packet by eye: length 00 03, three data bytes, then the CRC, 17
// bytes in all. Both CRC bytes are 61 here, so their order is pinned by the larger cases, such as
// 0x23E7.
TEST_F(SerialUpgradeTest, SmallImageGoesInOnePacketCoveredByItsCrc) {
  images.Put(kPath, Hex("01 02 03"));
  ASSERT_TRUE(upgrade.ChooseFile(kPath).message.empty());
  UpgradeStep step = upgrade.Start(kPath);
  EXPECT_EQ(ToBytes(step.packet), Hex("5e ff ff ff ff ff ff b4 05 00 03 01 02 03 61 61 0a"));
}

// The size label is filled in even for a refused image, but no file counts as open. Start reads
// the path afresh and must refuse it with the same message, without a packet or a move of the bar.
TEST_F(SerialUpgradeTest, EmptyImageIsRefusedWithAMessageOnChooseAndStart) {
  images.Put(kPath, {});
  UpgradeStep step = upgrade.ChooseFile(kPath);
  EXPECT_TRUE(step.message.error);
  EXPECT_EQ(step.message.text, EmptyImageText(kPath));
  EXPECT_EQ(upgrade.SizeLabel(), "0.000 kb");
  EXPECT_FALSE(upgrade.FileOpen());
  step = upgrade.Start(kPath);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text, EmptyImageText(kPath));
  EXPECT_EQ(upgrade.ProgressPosition(), 0);
  EXPECT_FALSE(images.IsOpen());
}

TEST_F(SerialUpgradeTest, RejectedBlockWaitsAndALaterAcceptanceContinues) {
  const Bytes image = TestImage(1024);
  ASSERT_EQ(ChooseAndStart(1024).packet.size(), 526u);

  // None of these repeats the block or ends the transfer. The third reply is 11 bytes long, so its
  // last index is 10 and there is no result to read.
  for (const Bytes& reply : {SerialReply(0x05, 0x00), SerialReply(0x05, 0x02),
                             Hex("5e ff ff ff ff ff ff b4 05 00 0a")}) {  // no byte 11
    UpgradeStep step = upgrade.OnReply(0x05, reply);
    EXPECT_TRUE(step.packet.empty());
    EXPECT_TRUE(step.message.empty());
  }
  EXPECT_EQ(upgrade.ProgressPosition(), 1);

  // The transfer resumes with the second block, bytes 512 to 1023, which shows that the rejections
  // neither skipped nor consumed any data.
  UpgradeStep step = upgrade.OnReply(0x05, kAccepted);
  ExpectDataPacket(step.packet, std::span(image).subspan(512), 0x244F);
  EXPECT_EQ(upgrade.ProgressPosition(), 2);
}

// The final reply's byte 11 is read as a block reply's is: only 01 confirms the image. With the
// check turned off any final reply to the end packet counts as success.
struct FinalCase {
  const char* name;
  Bytes reply;
  bool check;
  const char* expected;  // part of the message
  friend void PrintTo(const FinalCase& c, std::ostream* os) { *os << c.name; }
};

class SerialFinalReplyTest : public SerialUpgradeTest,
                             public ::testing::WithParamInterface<FinalCase> {};

// 100 bytes fit one block, so a single acceptance leads to the 22-byte end packet and the 0x06
// reply under test is the verdict on it.
TEST_P(SerialFinalReplyTest, OnlyResult01IsASuccess) {
  const FinalCase& c = GetParam();
  upgrade.SetCheckFinalResult(c.check);
  ASSERT_FALSE(ChooseAndStart(100).packet.empty());
  ASSERT_EQ(upgrade.OnReply(0x05, kAccepted).packet.size(), 22u);

  const UpgradeStep step = upgrade.OnReply(0x06, c.reply);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_NE(step.message.text.Text().find(c.expected), std::string::npos)
      << step.message.text.Text();
  const bool success = step.message.text.Text() == kUpgradeSucceededText;
  EXPECT_EQ(upgrade.Phase(), success ? UpgradePhase::Succeeded : UpgradePhase::Failed);
  // A failure must not contain the success wording anywhere, since the user may read only part of
  // it, and it also has to leave a log line.
  if (!success) {
    EXPECT_EQ(step.message.text.Text().find("升级成功"), std::string::npos);
    EXPECT_TRUE(step.message.error);
    EXPECT_FALSE(step.log.empty());
  }
  // Either verdict finishes the transfer: the sum is cleared and no reply is awaited.
  EXPECT_EQ(upgrade.RunningSum(), 0u);
  EXPECT_FALSE(upgrade.AwaitingReply());
}

// Each reply with a result byte runs with the check on and off, so 00 and 7F turn from failure to
// success by the switch alone. The NoByte11 reply has 10 bytes and must be reported as lacking a
// result, not as a result of 0x00.
INSTANTIATE_TEST_SUITE_P(
    Results, SerialFinalReplyTest,
    ::testing::Values(
        FinalCase{"Ok", SerialReply(0x06, 0x01), true, "升级成功，等待从新启动"},
        FinalCase{"Rejected", SerialReply(0x06, 0x00), true, "结果字节为 0x00"},
        FinalCase{"Other", SerialReply(0x06, 0x7F), true, "结果字节为 0x7F"},
        FinalCase{"NoByte11", Hex("5e ff ff ff ff ff ff b5 06 0a"), true, "没有结果字节"},
        FinalCase{"OkUnchecked", SerialReply(0x06, 0x01), false, "升级成功，等待从新启动"},
        FinalCase{"RejectedUnchecked", SerialReply(0x06, 0x00), false, "升级成功，等待从新启动"},
        FinalCase{"OtherUnchecked", SerialReply(0x06, 0x7F), false, "升级成功，等待从新启动"}),
    [](const auto& info) { return std::string(info.param.name); });

// A final reply before the end packet (a stray one mid-transfer, or with no transfer at all) is
// logged and changes nothing: no message, the sum keeps counting, the blocks go on.
TEST_F(SerialUpgradeTest, FinalReplyBeforeTheEndPacketIsOnlyLogged) {
  UpgradeStep step = upgrade.OnReply(0x06, SerialReply(0x06, 0x01));
  EXPECT_TRUE(step.message.empty());
  EXPECT_FALSE(step.log.empty());

  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  // Already non-zero with one block out, so a reset by the stray reply would show up in the
  // comparison below.
  const std::uint32_t sum = upgrade.RunningSum();
  ASSERT_NE(sum, 0u);
  step = upgrade.OnReply(0x06, SerialReply(0x06, 0x01));
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.empty());
  EXPECT_NE(step.log.Text().find("已忽略"), std::string::npos);
  EXPECT_EQ(upgrade.RunningSum(), sum);
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Sending);

  // Two acceptances bring blocks 2 and 3, the third the end packet. Its sum 0x0002D98D = 186765 is
  // that of the whole image, so the stray reply cost no bytes.
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, kAccepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 02 d9 8d 00 00 05 dc 14 5e 0a"));
}

// Includes 0x04 and 0x07, the neighbours of the two codes in use. Each reply carries result 01, so
// an implementation that looked at byte 11 before the code would wrongly move on.
TEST_F(SerialUpgradeTest, OtherReplyCodesAreIgnored) {
  ASSERT_FALSE(ChooseAndStart(1024).packet.empty());
  for (std::uint8_t code : {0x00, 0x01, 0x04, 0x07, 0xB4, 0xFF}) {
    UpgradeStep step = upgrade.OnReply(code, SerialReply(code, 0x01));
    EXPECT_TRUE(step.packet.empty());
    EXPECT_TRUE(step.message.empty());
  }
  EXPECT_EQ(upgrade.ProgressPosition(), 1);
  EXPECT_EQ(upgrade.OnReply(0x05, kAccepted).packet.size(), 526u);
}

// Stops with two of three blocks out, so the bar's return to 0 is a visible change.
TEST_F(SerialUpgradeTest, StopMidTransferClosesResetsAndSendsNothing) {
  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  ASSERT_EQ(upgrade.ProgressPosition(), 2);

  UpgradeStep step = upgrade.Stop();
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kStopSucceededText);
  EXPECT_EQ(upgrade.ProgressPosition(), 0);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_FALSE(images.IsOpen());

  // A late acknowledgement finds no file: nothing read, nothing sent.
  step = upgrade.OnReply(0x05, kAccepted);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.empty());
  EXPECT_EQ(images.ReadsWhileClosed(), 0);
}

// Terminals may repeat an acknowledgement. Once the end packet is out, further ones must neither
// send it again nor read from the closed image.
TEST_F(SerialUpgradeTest, AcknowledgementAfterTheEndPacketSendsNoSecondOne) {
  ASSERT_FALSE(ChooseAndStart(100).packet.empty());
  ASSERT_EQ(upgrade.OnReply(0x05, kAccepted).packet.size(), 22u);
  for (int i = 0; i < 2; ++i) {
    UpgradeStep step = upgrade.OnReply(0x05, kAccepted);
    EXPECT_TRUE(step.packet.empty());
    EXPECT_TRUE(step.message.empty());
  }
  EXPECT_EQ(images.ReadsWhileClosed(), 0);
}

// The terminal cannot tell a new first block from the next block of the old image, so "APP升级"
// mid-transfer stops and tells the user to put it into upgrade mode again; the next press (or
// the terminal's fresh consent) starts again at the first block with a clean sum.
TEST_F(SerialUpgradeTest, StartDuringATransferFirstAsksForUpgradeModeAgain) {
  const Bytes image = TestImage(1500);
  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());

  UpgradeStep step = upgrade.Start(kPath);
  EXPECT_TRUE(step.packet.empty());
  // Two blocks had gone out, so the notice names block 2 as the place of the interruption.
  EXPECT_EQ(step.message.text, FreshModeNeededText(WhereText(2, false)));
  EXPECT_EQ(upgrade.Phase(), UpgradePhase::Interrupted);
  EXPECT_FALSE(upgrade.AwaitingReply());
  EXPECT_TRUE(upgrade.OnReply(0x05, kAccepted).packet.empty());

  // The notice is given once; this press starts over. The final end packet again holds 186765,
  // which it could not if the sum of the first attempt had been kept.
  step = upgrade.Start(kPath);
  ExpectDataPacket(step.packet, std::span(image).first(512), 0x23E7);
  EXPECT_EQ(upgrade.ProgressPosition(), 1);
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, kAccepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 02 d9 8d 00 00 05 dc 14 5e 0a"));
}

TEST_F(SerialUpgradeTest, TerminalReadyAgainLetsStartGoWithoutANotice) {
  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  (void)upgrade.Stop();  // stopped mid-transfer
  // Stands for the terminal's fresh consent, which lets the next Start send at once instead of
  // showing the notice.
  upgrade.OnUpgradeModeEntered();
  EXPECT_EQ(upgrade.Start(kPath).packet.size(), 526u);

  // Consent counts only until a packet goes out.
  ASSERT_FALSE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  // The packets sent since have used up the consent, so a Start in mid-transfer is refused again.
  EXPECT_TRUE(upgrade.Start(kPath).packet.empty());
}

// An empty path is turned away before the running transfer is touched, unlike a Start with a real
// path, which interrupts it. The next acceptance therefore still brings block 2.
TEST_F(SerialUpgradeTest, EmptyPathShowsThePathMessageAndChangesNothing) {
  ASSERT_FALSE(ChooseAndStart(1024).packet.empty());
  UpgradeStep step = upgrade.Start("");
  EXPECT_TRUE(step.packet.empty());
  EXPECT_EQ(step.message.text.Text(), kPathEmptyText);
  EXPECT_TRUE(upgrade.FileOpen());
  EXPECT_EQ(upgrade.ProgressPosition(), 1);
  EXPECT_EQ(upgrade.OnReply(0x05, kAccepted).packet.size(), 526u);
}

TEST_F(SerialUpgradeTest, EditedPathUsesTheSizeOfTheFileActuallyOpened) {
  images.Put(kPath, TestImage(1500));
  images.Put("/firmware/other.bin", TestImage(1000));
  ASSERT_TRUE(upgrade.ChooseFile(kPath).message.empty());
  ASSERT_EQ(upgrade.ProgressMaximum(), 3);

  // Start goes by the path it is given, not by the file chosen earlier. Name, size and range all
  // have to follow: 1000 bytes make 2 blocks instead of 3, the last with 488 + 14 = 502 bytes.
  ASSERT_EQ(upgrade.Start("/firmware/other.bin").packet.size(), 526u);
  EXPECT_EQ(upgrade.ProgressMaximum(), 2);
  EXPECT_EQ(upgrade.FileNameLabel(), "other.bin");
  EXPECT_EQ(upgrade.SizeLabel(), "1.000 kb");
  EXPECT_EQ(upgrade.OnReply(0x05, kAccepted).packet.size(), 502u);
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, kAccepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 01 e6 5a 00 00 03 e8 7e 1e 0a"));
}

// With nothing opened the labels stay blank, in contrast to an empty file, which shows "0.000 kb".
// A failed Start must also leave no transfer that a later acknowledgement could continue.
TEST_F(SerialUpgradeTest, FileThatCannotBeOpenedIsNamedWithTheReason) {
  UpgradeStep step = upgrade.ChooseFile("/firmware/missing.bin");
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.error);
  EXPECT_NE(step.message.text.Text().find("/firmware/missing.bin"), std::string::npos);
  EXPECT_NE(step.message.text.Text().find("No such file"), std::string::npos);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_EQ(upgrade.FileNameLabel(), "");
  EXPECT_EQ(upgrade.SizeLabel(), "");

  step = upgrade.Start("/firmware/missing.bin");
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.error);
  EXPECT_NE(step.message.text.Text().find("/firmware/missing.bin"), std::string::npos);
  EXPECT_TRUE(upgrade.OnReply(0x05, kAccepted).packet.empty());
  EXPECT_EQ(images.ReadsWhileClosed(), 0);
}

// The file changes on disk under a running transfer: the image was read whole at "APP升级", so
// every block and the end packet still belong to the image as it was then.
struct ChangeCase {
  const char* name;
  void (*change)(MemoryImageSource&);
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class SerialImageChangeTest : public SerialUpgradeTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

// The change is made after the first block is out. Blocks 1 and 2 must then hold bytes 512 to 1023
// and 1024 to 1499 of the old image, with n = 512 and n = min(512, 476) = 476.
TEST_P(SerialImageChangeTest, SendsTheImageAsItWasAtStart) {
  const Bytes image = TestImage(1500);
  ASSERT_FALSE(ChooseAndStart(1500).packet.empty());
  GetParam().change(images);

  for (std::size_t k = 1; k < 3; ++k) {
    const UpgradeStep step = upgrade.OnReply(0x05, kAccepted);
    const std::size_t n = std::min<std::size_t>(512, 1500 - 512 * k);
    // Stops the test on a short packet, since subspan past the end is undefined.
    ASSERT_EQ(step.packet.size(), n + 14);
    EXPECT_EQ(ToBytes(step.packet.subspan(11, n)),
              Bytes(image.begin() + 512 * k, image.begin() + 512 * k + n));
  }
  EXPECT_EQ(ToBytes(upgrade.OnReply(0x05, kAccepted).packet),
            Hex("5e ff ff ff ff ff ff b5 06 00 04 00 02 d9 8d 00 00 05 dc 14 5e 0a"));
}

// Read from disk, the grown file would need 5 blocks and the shrunk one would end inside block 2.
// The rewritten one keeps its size, so only its content and sum would give the change away.
INSTANTIATE_TEST_SUITE_P(
    Changes, SerialImageChangeTest,
    ::testing::Values(
        ChangeCase{"Grown", [](MemoryImageSource& m) { m.Put(kPath, TestImage(2100)); }},
        ChangeCase{"Shrunk", [](MemoryImageSource& m) { m.Truncate(kPath, 700); }},
        ChangeCase{"RewrittenSameSize",
                   [](MemoryImageSource& m) { m.Put(kPath, Bytes(1500, 0x5A)); }},
        ChangeCase{"ReadError",
                   [](MemoryImageSource& m) { m.FailReads(kPath, "Input/output error"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Start is called without ChooseFile, so it has to open and read the path by itself. After the
// failed read both the upgrade and the source must be closed.
TEST_F(SerialUpgradeTest, UnreadableImageAtStartIsNamedWithTheReason) {
  images.Put(kPath, TestImage(1024));
  images.FailReads(kPath, "Input/output error");
  const UpgradeStep step = upgrade.Start(kPath);
  EXPECT_TRUE(step.packet.empty());
  EXPECT_TRUE(step.message.error);
  EXPECT_NE(step.message.text.Text().find(kPath), std::string::npos);
  EXPECT_NE(step.message.text.Text().find("Input/output error"), std::string::npos);
  EXPECT_FALSE(upgrade.FileOpen());
  EXPECT_FALSE(images.IsOpen());
}

// 12345 bytes are 24 full blocks and 57 bytes more, hence a range of 25.
TEST_F(SerialUpgradeTest, ChoosingAnotherFileReplacesTheOpenOne) {
  images.Put(kPath, TestImage(1024));
  images.Put("/firmware/b.bin", TestImage(12345));
  ASSERT_TRUE(upgrade.ChooseFile(kPath).message.empty());
  ASSERT_TRUE(upgrade.ChooseFile("/firmware/b.bin").message.empty());
  EXPECT_FALSE(images.IsOpen());  // read whole; the file is not held
  EXPECT_EQ(upgrade.ChosenPath(), "/firmware/b.bin");
  EXPECT_EQ(upgrade.FileNameLabel(), "b.bin");
  EXPECT_EQ(upgrade.SizeLabel(), "12.345 kb");
  EXPECT_EQ(upgrade.ProgressMaximum(), 25);
}

// The bar's range is the number of data blocks the transfer sends, the short last one
// included, and its position reaches the end with the last block.
TEST(SerialUpgradeBlocks, TheBarCountsEveryBlockTheTransferSends) {
  // The sizes sit on the edges of the division by 512: a lone short block, one exactly full block,
  // and one byte over it.
  const std::pair<std::size_t, int> cases[] = {{1, 1}, {512, 1}, {513, 2}};
  for (const auto& [size, blocks] : cases) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    MemoryImageSource images;
    SerialUpgrade upgrade{images};
    images.Put(kPath, TestImage(size));
    ASSERT_TRUE(upgrade.ChooseFile(kPath).message.empty());
    EXPECT_EQ(upgrade.ProgressMaximum(), blocks);
    int sent = 0;
    UpgradeStep step = upgrade.Start(kPath);
    // Counts data packets only: the acceptance of the last block changes the phase to EndSent, so
    // the end packet ends the loop uncounted. The ASSERT also leaves the loop if a step sends
    // nothing while the phase stays at Sending.
    while (upgrade.Phase() == UpgradePhase::Sending) {
      ASSERT_FALSE(step.packet.empty());
      ++sent;
      EXPECT_EQ(upgrade.ProgressPosition(), sent);
      step = upgrade.OnReply(0x05, kAccepted);
    }
    EXPECT_EQ(sent, blocks);
    EXPECT_EQ(upgrade.Phase(), UpgradePhase::EndSent);
    EXPECT_EQ(upgrade.ProgressPosition(), upgrade.ProgressMaximum());
  }
}

}  // namespace
}  // namespace tarnwick
