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
  EXPECT_EQ(FileNameOf("/folder/"), "");
}

}  // namespace
}  // namespace tarnwick
