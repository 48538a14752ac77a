// Per-unit lists: one unit's values per line, read strictly, each value checked as a write
// would check it, laid over a profile one unit at a time.
#include "profile/unit_list.h"
#include "profile/profile_json.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "core/profile/sample_profiles.h"
#include "ends_within.h"

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using test::SampleProfile;

// The mark has to be dropped before the header is read, or the first column would not match a
// known key. The blank last line must neither count as a unit nor warn about missing values. In
// the literal, the escape \xBF ends only because "n" is not a hex digit; a column name starting
// with a to f would be swallowed by it.
TEST(UnitList, ReadsEveryUnitInOrder) {
  // A spreadsheet's export: byte order mark, CRLF, blanks around values, a blank last line.
  const auto list = UnitList::Parse(
      "\xEF\xBB\xBFnode_address, network_address\r\n1001, 3\r\n1002,4\r\n\r\n", TerminalKind::Th);
  ASSERT_TRUE(list.ok()) << list.error().message.Text();
  EXPECT_EQ(list.value().Count(), 2u);
  EXPECT_EQ(list.value().Columns(), (std::vector<std::string>{"node_address", "network_address"}));
  EXPECT_EQ(list.value().Row(0).value(),
            (UnitValues{{"node_address", "1001"}, {"network_address", "3"}}));
  EXPECT_EQ(list.value().Row(1).value(),
            (UnitValues{{"node_address", "1002"}, {"network_address", "4"}}));
  EXPECT_TRUE(list.value().Warnings().empty());
}

// Rows are numbered from zero, so two units are rows 0 and 1. Asking for row 2 gives an error that
// states the count, not a repeat of the last unit.
TEST(UnitList, AShortListSaysItIsUsedUp) {
  const auto list = UnitList::Parse("node_address\n7\n8\n", TerminalKind::Th);
  ASSERT_TRUE(list.ok());
  ASSERT_TRUE(list.value().Row(1).ok());
  const auto third = list.value().Row(2);
  ASSERT_FALSE(third.ok());
  EXPECT_NE(third.error().message.Text().find("逐台列表已用完：只有 2 台"), std::string::npos);
}

struct BadList {
  const char* name;
  TerminalKind kind;
  std::string csv;
  int line;
  std::string key;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `BadList`. Without it a failing case would be shown as a dump of bytes.
void PrintTo(const BadList& b, std::ostream* os) {
  *os << b.name;
}

class UnitListRefusal : public ::testing::TestWithParam<BadList> {};

TEST_P(UnitListRefusal, NamesTheLineAndKey) {
  const BadList& b = GetParam();
  const auto list = UnitList::Parse(b.csv, b.kind);
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error().line, b.line);
  EXPECT_EQ(list.error().key, b.key);
  EXPECT_NE(list.error().message.Text().find(b.message), std::string::npos)
      << list.error().message.Text();
}

constexpr auto kTh = TerminalKind::Th;
constexpr auto kLevel = TerminalKind::Level;

INSTANTIATE_TEST_SUITE_P(
    EveryFault, UnitListRefusal,
    ::testing::Values(
        BadList{"Empty", kTh, "", 0, "", "逐台列表是空的"},
        BadList{"OnlyBlankLines", kTh, "\n \r\n", 0, "", "逐台列表是空的"},
        BadList{"HeaderOnly", kTh, "node_address\n", 0, "", "没有任何终端的数据"},
        BadList{"UnknownColumn", kTh, "node_adress\n1\n", 1, "node_adress",
                "逐台列表的列 node_adress 不是已知的键"},
        BadList{"ColumnOfAnotherKind", kTh, "node_address,remote_port\n1,80\n", 1, "remote_port",
                "不是已知的键"},
        BadList{"RepeatedColumn", kTh, "node_address,node_address\n1,2\n", 1, "node_address",
                "重复"},
        BadList{"BareAndSidedColumnSetTheSameKey", kLevel, "period,nb.period\n1,2\n", 1,
                "nb.period", "重复"},
        BadList{"LongRow", kTh, "node_address\n1\n2,3\n", 3, "", "有 2 个值，应为 1 个"},
        BadList{"Quoted", kTh, "node_address\n\"1\"\n", 2, "", "第 2 行含有引号"},
        BadList{"NotANumber", kTh, "node_address\n1\n1x\n", 3, "node_address",
                "逐台列表第 3 行的 node_address 不是有效的数字"},
        BadList{"OutOfRange", kTh, "network_address\n256\n", 2, "network_address", "超出范围"},
        BadList{"EmptyValue", kTh, "node_address,network_address\n1,\n", 2, "network_address",
                "不能为空"},
        BadList{"ComboTextNotInList", kLevel, "nb.line_speed\n9600\n14400\n", 3, "nb.line_speed",
                "超出范围"},
        BadList{"BlankLinesStillCount", kTh, "node_address\n\n\n-\n", 4, "node_address",
                "第 4 行"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnitList, ALineThatStopsShortLeavesItsLastColumnsToTheProfileWithAWarning) {
  const auto list =
      UnitList::Parse("node_address,nb.remote_port,period\n1001,80,5\n1002\n\n1003,81\n1004,82,6\n",
                      TerminalKind::Level);
  ASSERT_TRUE(list.ok()) << list.error().message.Text();
  ASSERT_EQ(list.value().Count(), 4u);
  std::vector<std::string> texts;
  for (const CoreMessage& warning : list.value().Warnings()) texts.push_back(warning.Text());
  EXPECT_EQ(texts,
            (std::vector<std::string>{"逐台列表第 3 行缺少 nb.remote_port, period，沿用配置中的值",
                                      "逐台列表第 5 行缺少 period，沿用配置中的值"}));
  // Missing columns are left out of the row and not stored as empty texts; that is what lets the
  // profile's values stand when the row is applied.
  EXPECT_EQ(list.value().Row(1).value(), (UnitValues{{"node_address", "1002"}}));

  const Profile base = SampleProfile(TerminalKind::Level);
  // Row 2 holds no period, so both sides keep their own, 15 and 60. The whole profile is compared,
  // which also shows that no other key was touched.
  const auto unit = ApplyUnitValues(base, list.value().Row(2).value());
  ASSERT_TRUE(unit.ok()) << unit.error().message.Text();
  Profile expected = base;
  (*expected.lora)["node_address"] = "1003";
  (*expected.nb)["remote_port"] = "81";
  EXPECT_EQ(unit.value(), expected);
}

// Only the two listed keys may change. `base` is passed in and a new profile comes back, so the
// same base can serve for the next unit.
TEST(UnitList, ARowIsLaidOverTheProfile) {
  const auto list = UnitList::Parse("node_address,humidity_alarm\n2001,75\n", TerminalKind::Th);
  ASSERT_TRUE(list.ok());
  const Profile base = SampleProfile(TerminalKind::Th);
  const auto unit = ApplyUnitValues(base, list.value().Row(0).value());
  ASSERT_TRUE(unit.ok()) << unit.error().message.Text();
  Profile expected = base;
  (*expected.lora)["node_address"] = "2001";
  (*expected.lora)["humidity_alarm"] = "75";
  EXPECT_EQ(unit.value(), expected);
}

// Both Level sides have a period, so the bare column overwrites 15 and 60 alike with 20. The
// prefixed column reaches `nb` alone, and the node address, which no column names, stays at 501.
TEST(UnitList, ABareKeySetsEverySideThatHasItASidedKeyOnlyItsOwn) {
  const auto list = UnitList::Parse("period,nb.device_address\n20,900\n", TerminalKind::Level);
  ASSERT_TRUE(list.ok()) << list.error().message.Text();
  const auto unit =
      ApplyUnitValues(SampleProfile(TerminalKind::Level), list.value().Row(0).value());
  ASSERT_TRUE(unit.ok()) << unit.error().message.Text();
  EXPECT_EQ(unit.value().lora->at("period"), "20");
  EXPECT_EQ(unit.value().nb->at("period"), "20");
  EXPECT_EQ(unit.value().nb->at("device_address"), "900");
  EXPECT_EQ(unit.value().lora->at("node_address"), "501");
}

// The column suits the kind but not this profile: `device_address` exists only on Smoke's `nb`
// side, which has been removed. `Parse` is given just the kind, so this can be found only when the
// values are applied, and the error names the key.
TEST(UnitList, AColumnForASideTheProfileLacksIsRefused) {
  Profile loraOnly = SampleProfile(TerminalKind::Smoke);
  loraOnly.nb.reset();
  const auto unit = ApplyUnitValues(loraOnly, UnitValues{{"device_address", "5"}});
  ASSERT_FALSE(unit.ok());
  EXPECT_EQ(unit.error().key, "device_address");
  EXPECT_NE(unit.error().message.Text().find("没有对应的部分"), std::string::npos);
}

// The station's loader goes through Load: a FIFO chosen by mistake must not hang the window.
TEST(UnitList, AFifoIsRefusedWithoutWaiting) {
  std::string dir = std::filesystem::temp_directory_path() / "tarnwick-list-XXXXXX";
  // `mkdtemp` replaces the X characters in place, so it needs the string's writable buffer, and
  // `dir` holds the real name only after this call.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string fifo = dir + "/units.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nothing ever writes to the FIFO, so an ordinary blocking open for reading would wait forever;
  // the 30 seconds bound that wait. The body reports through its return value, 0 only for the
  // exact refusal text, because the outcome is judged from the status outside it.
  const auto status = testing::ExitWithin(30s, [&] {
    const auto list = UnitList::Load(fifo, TerminalKind::Th);
    return !list.ok() && list.error().message.Text() ==
                             "无法读取逐台列表 " + fifo + "：这不是普通文件，而是命名管道(FIFO)"
               ? 0
               : 1;
  });
  EXPECT_EQ(status, std::optional<int>(0));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// A name the file makes up can be any length and hold anything; the message shows a readable
// part of it, on one line.
TEST(OutsideNames, AreShownCutAndOnOneLine) {
  // The limit of 300 is in bytes, and each Chinese character of the message takes three in UTF-8,
  // so the name must be cut far below its 100000 characters.
  const std::string huge(100000, 'k');
  const auto list = UnitList::Parse(huge + "\n1\n", TerminalKind::Th);
  ASSERT_FALSE(list.ok());
  EXPECT_LT(list.error().message.Text().size(), 300u) << list.error().message.Text();

  // The doubled backslashes leave JSON escapes in the text. It is therefore valid JSON, and the
  // NUL and the newline appear in the key only once the parser has decoded it.
  const std::string json =
      "{\"format_version\": 1, \"kind\": \"th\", \"" + huge + "\\u0000\\n\": \"x\", \"lora\": {}}";
  const auto profile = ProfileFromJson(json, TerminalKind::Th);
  ASSERT_FALSE(profile.ok());
  const std::string text = profile.error().message.Text();
  EXPECT_LT(text.size(), 300u) << text.size();
  // The length 2 is needed: built from the literal alone, the string would end at the NUL, the set
  // of characters to look for would be empty and the check would always pass.
  EXPECT_EQ(text.find_first_of(std::string("\0\n", 2)), std::string::npos);
}

}  // namespace
}  // namespace tarnwick
