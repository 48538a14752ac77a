// A core message composes its Chinese text from format and data, and the window finds format
// and data again in that text, even when the data holds pieces of the format.
#include <gtest/gtest.h>

#include <array>
#include <cctype>

#include "text/core_message.h"

using namespace tarnwick;

namespace {

constexpr std::string_view kTwo = "读取文件失败: %1\n%2";
constexpr std::string_view kChanged = "读取文件失败: %1\n文件被改动(%2 字节)";
constexpr std::string_view kBlock = "第%1块";
constexpr std::string_view kLead = "%1发出后 %2 秒";
constexpr std::string_view kSwapped = "应为 %2，实为 %1";
constexpr std::array kFormats{kChanged, kTwo, kBlock, kLead, kSwapped};

struct Case {
  const char* name;
  CoreMessage message;
  std::string text;
};

class CoreMessageTest : public ::testing::TestWithParam<Case> {};

TEST_P(CoreMessageTest, ComposesAndIsFoundAgain) {
  const Case& c = GetParam();
  EXPECT_EQ(c.message.Text(), c.text);
  const auto found = MatchCoreMessage(c.text, kFormats);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->format, c.message.format);
  EXPECT_EQ(found->args, c.message.args);
}

INSTANTIATE_TEST_SUITE_P(
    text, CoreMessageTest,
    ::testing::Values(
        Case{"two",
             {kTwo, {"/tmp/a.bin", "Permission denied"}},
             "读取文件失败: /tmp/a.bin\nPermission denied"},
        // The special case comes first and wins over the general one.
        Case{"special",
             {kChanged, {"/tmp/a.bin", "4096"}},
             "读取文件失败: /tmp/a.bin\n文件被改动(4096 字节)"},
        Case{"empty argument", {kTwo, {"", ""}}, "读取文件失败: \n"},
        // A path with a newline and a line of the format inside it.
        Case{"argument holds the format's text",
             {kTwo, {"x\n读取文件失败: y", "z"}},
             "读取文件失败: x\n读取文件失败: y\nz"},
        Case{"leading argument", {kLead, {"第3块", "10"}}, "第3块发出后 10 秒"},
        Case{"arguments out of order", {kSwapped, {"V1.2", "V1.3"}}, "应为 V1.3，实为 V1.2"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(CoreMessage, TextNotComposedByAnyFormatIsNotFound) {
  EXPECT_FALSE(MatchCoreMessage("打开文件失败", kFormats).has_value());
  EXPECT_FALSE(MatchCoreMessage("第3块之后", kFormats).has_value());
  EXPECT_FALSE(MatchCoreMessage("", kFormats).has_value());
}

TEST(CoreMessage, MissingArgumentLeavesItsPlaceEmpty) {
  EXPECT_EQ((CoreMessage{kSwapped, {"V1.2"}}.Text()), "应为 ，实为 V1.2");
}

}  // namespace
