/*
 * Checks the table of page commands, which serves the window's buttons and the command line alike.
 * The first two tests look at the rows themselves and at how they divide among the kinds. The next
 * two pin down the command line's view of the table: kCliRows lists the names that must resolve,
 * with their code and guard, and the same list decides which other combinations must find nothing.
 * The last test covers the bytes that a guard puts into a frame.
 */
#include "kind/page_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kind/kind_table.h"

namespace tarnwick {
namespace {

namespace code = frame_code;
using K = TerminalKind;
using S = RadioSide;
using G = CommandGuard;

TEST(PageCommands, EveryCommandHasNameTextButtonAndCode) {
  for (const PageCommand& command : kPageCommands) {
    SCOPED_TRACE(std::string(KindName(command.kind)) + " " + std::string(command.Name()));
    EXPECT_FALSE(command.Name().empty());
    // This has to stop the test, because the next line builds a std::string from the pointer,
    // which is undefined for null.
    ASSERT_NE(command.text, nullptr);
    EXPECT_FALSE(std::string(command.text).empty());
    EXPECT_GT(command.button, 0);
    EXPECT_NE(command.code, 0);
    EXPECT_TRUE(HasSide(command.kind, command.side));
    // The boxes a command empties must not include its own button.
    for (int box : command.empties) EXPECT_NE(box, command.button);
  }
}

TEST(PageCommands, EveryKindReadsItsVersionAndTheRowsOfAKindStandTogether) {
  std::size_t total = 0;
  for (TerminalKind kind : kTerminalKinds) {
    const auto rows = CommandsOf(kind);
    total += rows.size();
    for (const PageCommand& row : rows) EXPECT_EQ(row.kind, kind);
    const PageCommand* version = FindCommand(kind, S::Lora, CommandOp::Version);
    ASSERT_NE(version, nullptr) << KindName(kind);
    EXPECT_EQ(version->code, code::kReadVersion);
  }
  // No range holds a row of another kind, and the sizes add up to the whole table, so no row is
  // left out or counted under two kinds.
  EXPECT_EQ(total, kPageCommands.size());
}

// The command line's operations, as its own table had them before it read this one.
struct CliRow {
  K kind;
  S side;
  const char* name;
  std::uint8_t code;
  G guard;
};
// The same name can mean different codes on the two sides: version on the smoke kind is
// kReadVersion over Lora but kNbReadVersion over Nb. The guard differs as well: enter-upgrade
// carries the Upgrade guard on the Lora side and none on the Nb side.
constexpr CliRow kCliRows[] = {
    {K::Th, S::Lora, "version", code::kReadVersion, G::None},
    {K::Th, S::Lora, "reboot", code::kReboot, G::None},
    {K::Th, S::Lora, "enter-upgrade", code::kEnterUpgrade, G::Upgrade},
    {K::Th, S::Lora, "test power", code::kPowerTest, G::Test},
    {K::Th, S::Lora, "test temperature", code::kTemperatureTest, G::None},
    {K::Smoke, S::Lora, "version", code::kReadVersion, G::None},
    {K::Smoke, S::Nb, "version", code::kNbReadVersion, G::None},
    {K::Smoke, S::Nb, "signal", code::kNbSignal, G::None},
    {K::Smoke, S::Nb, "reboot", code::kNbReboot, G::None},
    {K::Smoke, S::Nb, "enter-upgrade", code::kNbUpgrade, G::None},
    {K::Angle, S::Lora, "version", code::kReadVersion, G::None},
    {K::Level, S::Lora, "version", code::kReadVersion, G::None},
    {K::Level, S::Lora, "reboot", code::kReboot, G::None},
    {K::Level, S::Lora, "enter-upgrade", code::kEnterUpgrade, G::Upgrade},
    {K::Level, S::Nb, "version", code::kNbReadVersion, G::None},
    {K::Level, S::Nb, "reboot", code::kNbReboot, G::None},
    {K::Level, S::Nb, "enter-upgrade", code::kNbUpgrade, G::None},
    {K::Vibration, S::Lora, "version", code::kReadVersion, G::None},
    {K::Vibration, S::Lora, "reboot", code::kReboot, G::None},
    {K::Vibration, S::Lora, "test power", code::kPowerTest, G::Test},
    {K::Vibration, S::Lora, "test sensitivity", code::kSensitivityTest, G::Test},
};

TEST(PageCommands, CommandLineNamesResolveAsBefore) {
  for (const CliRow& row : kCliRows) {
    SCOPED_TRACE(std::string(KindName(row.kind)) + " " + std::string(SideName(row.side)) + " " +
                 row.name);
    const PageCommand* command = FindCommand(row.kind, row.side, row.name);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->code, row.code);
    EXPECT_EQ(command->guard, row.guard);
    // Lookup by name and lookup by operation must meet in the same row, so the window and the
    // command line cannot drift apart for these commands.
    EXPECT_EQ(command, FindCommand(row.kind, row.side, command->op));
  }
}

// Every kind, side and name the command line offers that is not a row above finds nothing,
// so it is refused as before ("... 一侧没有 ... 操作").
TEST(PageCommands, CommandLineFindsNoOtherOperation) {
  // The name is held as std::string so that the set compares letters and not the addresses of the
  // literals.
  std::set<std::tuple<K, S, std::string>> known;
  for (const CliRow& row : kCliRows) known.emplace(row.kind, row.side, row.name);
  const char* names[] = {"version",    "signal",           "reboot",          "enter-upgrade",
                         "test power", "test sensitivity", "test temperature"};
  // Five kinds, two sides and seven names make 70 lookups; the 21 rows above must succeed and the
  // other 49 must return null. A new command with one of these names needs a row in kCliRows, or
  // this test fails.
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : {S::Lora, S::Nb}) {
      for (const char* name : names) {
        const bool expected = known.contains({kind, side, name});
        EXPECT_EQ(FindCommand(kind, side, name) != nullptr, expected)
            << KindName(kind) << " " << SideName(side) << " " << name;
      }
    }
  }
}

TEST(PageCommands, GuardPayloadIsTheGuardsBytes) {
  const GuardValues values{{0x12, 0x34}, {'A', 'B', 'C', 'D'}};
  // No guard means no payload at all, which is not the same as an empty one: BuildFrame sends the
  // length and data 01 00 for the first and a bare length 00 for the second.
  EXPECT_FALSE(GuardPayload(G::None, values));
  const auto upgrade = GuardPayload(G::Upgrade, values);
  // The optional is read on the next line, so the test must stop here when it is empty.
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(std::vector<std::uint8_t>(upgrade->begin(), upgrade->end()),
            (std::vector<std::uint8_t>{0x12, 0x34}));
  const auto test = GuardPayload(G::Test, values);
  ASSERT_TRUE(test);
  EXPECT_EQ(std::string(test->begin(), test->end()), "ABCD");
}

}  // namespace
}  // namespace tarnwick
