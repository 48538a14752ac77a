/*
 * Pins the exact wording of the upgrade messages and labels, by comparing the text functions'
 * results with literals. The functions are called directly, with no transfer or image behind them,
 * so a changed text fails here first by its own name.
 */
#include "upgrade/upgrade_texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnwick {
namespace {

struct SizeCase {
  std::uint64_t bytes;
  const char* label;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.bytes << " bytes"; }
};

class SizeLabelTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeLabelTest, ShowsKilobytesWithThreeDecimals) {
  EXPECT_EQ(SizeLabelText(GetParam().bytes), GetParam().label);
}

// A kilobyte is 1000 bytes here, so 999 stays below one. The last size is 2^32, which would wrap
// to 0 in 32 bits.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeLabelTest,
                         ::testing::Values(SizeCase{0, "0.000 kb"}, SizeCase{5, "0.005 kb"},
                                           SizeCase{999, "0.999 kb"}, SizeCase{1000, "1.000 kb"},
                                           SizeCase{12345, "12.345 kb"},
                                           SizeCase{4294967296ull, "4294967.296 kb"}),
                         [](const auto& info) {
                           return "Bytes" + std::to_string(info.param.bytes);
                         });

TEST(FileNameOfTest, KeepsNameAndExtensionWithoutFolder) {
  EXPECT_EQ(FileNameOf("/home/user/固件/app_v1.2.bin"), "app_v1.2.bin");
  EXPECT_EQ(FileNameOf("app.bin"), "app.bin");
  // Nothing follows the last slash, so the name is empty.
  EXPECT_EQ(FileNameOf("/folder/"), "");
}

// The messages that end a transfer name the place it stopped, in whole seconds rounded up.
TEST(StopTextsTest, NameWhereAndHowLong) {
  EXPECT_EQ(WhereText(7, false).Text(), "第7块");
  // For the end packet the block number is ignored.
  EXPECT_EQ(WhereText(7, true).Text(), "结束包");
  EXPECT_EQ(LogLineOf(PortLostText(WhereText(4, false), 3, 12)).Text(),
            ">串口已断开，升级在第4块中止(终端已确认 3 块，共 12 块)。");
  EXPECT_EQ(LogLineOf(NoReplyText(WhereText(2, false), std::chrono::milliseconds(10000))).Text(),
            ">第2块发出后 10 秒内没有回复，升级已停止。");
  // 1500 ms round up to 2 seconds.
  EXPECT_EQ(LogLineOf(NoReplyText(WhereText(0, true), std::chrono::milliseconds(1500))).Text(),
            ">结束包发出后 2 秒内没有回复，升级已停止。");
  EXPECT_EQ(LogLineOf(NotConfirmedText(0x7F)).Text(), ">终端没有确认新程序(结果字节为 0x7F)。");
  // A reply without a result byte gets its own wording, not a made-up value.
  EXPECT_EQ(LogLineOf(NotConfirmedText(std::nullopt)).Text(),
            ">终端没有确认新程序(回复中没有结果字节)。");
}

}  // namespace
}  // namespace tarnwick
