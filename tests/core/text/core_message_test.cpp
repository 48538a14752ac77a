// A core message composes its Chinese text from its format and data in one pass: data stays as
// it is (even when it holds a "%2" or a piece of the format), words among the arguments are
// composed in turn, and a log line keeps the first line only.
#include <gtest/gtest.h>

#include <cctype>

#include "text/core_message.h"

using namespace tarnwick;

namespace {

constexpr std::string_view kTwo = "读取文件失败: %1\n%2";
constexpr std::string_view kBlock = "第%1块";
constexpr std::string_view kLead = "%1发出后 %2 秒";
constexpr std::string_view kSwapped = "应为 %2，实为 %1";
constexpr std::string_view kFault = "超出范围";

struct Case {
  const char* name;
  CoreMessage message;
  std::string text;
};

class CoreMessageTest : public ::testing::TestWithParam<Case> {};

TEST_P(CoreMessageTest, ComposesTheChineseText) {
  EXPECT_EQ(GetParam().message.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    text, CoreMessageTest,
    ::testing::Values(
        Case{"two",
             {kTwo, {"/tmp/a.bin", "Permission denied"}},
             "读取文件失败: /tmp/a.bin\nPermission denied"},
        Case{"empty argument", {kTwo, {"", ""}}, "读取文件失败: \n"},
        Case{"argument holds the format's text",
             {kTwo, {"x\n读取文件失败: y", "z"}},
             "读取文件失败: x\n读取文件失败: y\nz"},
        Case{"data holding a marker is not filled again",
             {kTwo, {"/tmp/%2.bin", "x"}},
             "读取文件失败: /tmp/%2.bin\nx"},
        Case{"words as an argument",
             {kLead, {CoreMessage{kBlock, {"3"}}, "10"}},
             "第3块发出后 10 秒"},
        Case{"arguments out of order", {kSwapped, {"V1.2", "V1.3"}}, "应为 V1.3，实为 V1.2"},
        Case{"missing argument leaves its place empty", {kSwapped, {"V1.2"}}, "应为 ，实为 V1.2"},
        Case{"no message", {}, ""}, Case{"data alone", DataMessage("%1 V1.2"), "%1 V1.2"},
        Case{"joined", Joined(CoreMessage{kBlock, {"2"}}, CoreMessage{kFault}), "第2块超出范围"},
        Case{"log line of a first line", LogLineOf(CoreMessage{kTwo, {"/tmp/a.bin", "no"}}),
             ">读取文件失败: /tmp/a.bin"},
        Case{"log line of a single line", LogLineOf(CoreMessage{kFault}), ">超出范围"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(CoreMessage, DataAndWordsOfTheSameTextDiffer) {
  // What a terminal sent is never mistaken for the core's words, and the other way round.
  EXPECT_NE(CoreMessage({kLead, {std::string(kFault)}}),
            CoreMessage({kLead, {CoreMessage{kFault}}}));
  EXPECT_EQ(CoreMessage({kLead, {std::string(kFault)}}).Text(),
            CoreMessage({kLead, {CoreMessage{kFault}}}).Text());
}

}  // namespace
