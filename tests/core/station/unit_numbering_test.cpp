// Node addresses and list rows handed out to units, by one station or by several sharing them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "station/unit_numbering.h"

namespace tarnwick::testing {
namespace {

// One step of a script: a unit takes a claim (remembered under its letter), or the unit
// under a letter is passed, failed or dropped. `want` is the claim a take must get.
struct Step {
  char op;  // 't' take, 'p' pass, 'f' fail, 'd' drop, 'r' replace the address by wantAddress
  char unit;
  // Read only for a take and a replace; the other operations leave it at 0.
  std::int32_t wantAddress = 0;
  // Checked only on a take. Rows count from 0 here, so the first claim of a script has row 0.
  std::size_t wantRow = 0;
};

struct Script {
  const char* name;
  bool countUp;
  std::vector<Step> steps;
};

TEST(UnitNumberingTest, ClaimsFollowTheVerdicts) {
  // Worked example for the reserved address below the claim's: a, b and c take 7, 8 and 9, and a
  // fails, which frees 7. Replacing c's 9 by 7 takes 7 out of the free addresses and puts 9 back,
  // so d gets 9 with the new row 3.
  const std::vector<Script> scripts = {
      {"passes count up", true, {{'t', 'a', 7, 0}, {'p', 'a'}, {'t', 'b', 8, 1}, {'p', 'b'}}},
      {"a failed unit's address goes to the next, its row does not",
       true,
       {{'t', 'a', 7, 0}, {'f', 'a'}, {'t', 'b', 7, 1}}},
      {"a dropped unit gives back address and row",
       true,
       {{'t', 'a', 7, 0}, {'d', 'a'}, {'t', 'b', 7, 0}}},
      {"units at once on several ports never share a claim",
       true,
       {{'t', 'a', 7, 0}, {'t', 'b', 8, 1}, {'t', 'c', 9, 2}, {'p', 'b'}, {'t', 'd', 10, 3}}},
      {"what comes back goes out lowest first, before anything new",
       true,
       {{'t', 'a', 7, 0},
        {'t', 'b', 8, 1},
        {'t', 'c', 9, 2},
        {'f', 'c'},
        {'f', 'a'},
        {'t', 'd', 7, 3},
        {'t', 'e', 9, 4},
        {'t', 'f', 10, 5}}},
      {"a pass after a failure elsewhere keeps its own address",
       true,
       {{'t', 'a', 7, 0},
        {'t', 'b', 8, 1},
        {'f', 'a'},
        {'p', 'b'},
        {'t', 'c', 7, 2},
        {'t', 'd', 9, 3}}},
      {"a reserved address replaces the claim's and counting goes on after it",
       true,
       {{'t', 'a', 7, 0}, {'r', 'a', 12}, {'p', 'a'}, {'t', 'b', 13, 1}}},
      {"a unit that failed under a reserved address leaves it to the next",
       true,
       {{'t', 'a', 7, 0}, {'r', 'a', 12}, {'f', 'a'}, {'t', 'b', 12, 1}, {'t', 'c', 13, 2}}},
      {"a reserved address below the claim's gives the claim's back",
       true,
       {{'t', 'a', 7, 0},
        {'t', 'b', 8, 1},
        {'t', 'c', 9, 2},
        {'f', 'a'},
        {'r', 'c', 7},
        {'t', 'd', 9, 3}}},
      {"without counting up every unit gets the one address",
       false,
       {{'t', 'a', 7, 0}, {'t', 'b', 7, 1}, {'f', 'a'}, {'t', 'c', 7, 2}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    // Every script gets its own numbering that starts at 7, so the wanted addresses can be read
    // without the scripts before it.
    UnitNumbering numbering(7, script.countUp);
    std::map<char, UnitNumbering::Claim> claims;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
      const Step& step = script.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      switch (step.op) {
        case 't': {
          const auto claim = numbering.Take();
          EXPECT_EQ(claim.nodeAddress, step.wantAddress);
          EXPECT_EQ(claim.row, step.wantRow);
          claims[step.unit] = claim;
          break;
        }
        case 'p':
          // The claim is looked up by the unit's letter; at() throws for a letter that has not
          // taken one, so a mistyped script cannot pass unnoticed.
          numbering.Judged(claims.at(step.unit), true);
          break;
        case 'f':
          numbering.Judged(claims.at(step.unit), false);
          break;
        case 'd':
          numbering.Drop(claims.at(step.unit));
          break;
        case 'r':
          // Changes the stored claim in place, so a later pass or fail of this unit is judged
          // under the new address. After 7 is replaced by 12 and passed, counting goes on at 13.
          numbering.Replace(claims.at(step.unit), step.wantAddress);
          EXPECT_EQ(claims.at(step.unit).nodeAddress, step.wantAddress);
          break;
      }
    }
  }
}

TEST(UnitNumberingTest, RowsRunOutOnlyWhenNoneIsLeftOrGivenBack) {
  UnitNumbering numbering(1, true, 1, 3);  // rows 1 and 2 of three are left
  EXPECT_TRUE(numbering.RowsLeft());
  const auto a = numbering.Take();
  const auto b = numbering.Take();
  EXPECT_EQ(a.row, 1u);
  EXPECT_EQ(b.row, 2u);
  // Both rows are out with units that have no verdict yet, and that already counts as none left.
  EXPECT_FALSE(numbering.RowsLeft());
  numbering.Drop(a);
  EXPECT_TRUE(numbering.RowsLeft()) << "a dropped unit's row is free again";
  // The returned row 1 is handed out again, so afterwards only b's verdict could still change what
  // is left.
  EXPECT_EQ(numbering.Take().row, 1u);
  numbering.Judged(b, false);
  EXPECT_FALSE(numbering.RowsLeft()) << "a failed unit used its row";
  EXPECT_TRUE(UnitNumbering(1, true).RowsLeft()) << "without a list rows never run out";
}

TEST(UnitNumberingTest, NextAddressNamesWhatTheNextClaimGets) {
  UnitNumbering numbering(41, true);
  // Asking does not claim anything: the Take that follows still gets 41.
  EXPECT_EQ(numbering.NextNodeAddress(), 41);
  const auto a = numbering.Take();
  EXPECT_EQ(numbering.NextNodeAddress(), 42);
  numbering.Judged(a, false);
  // The failed unit's 41 has come back and goes out before the new 42.
  EXPECT_EQ(numbering.NextNodeAddress(), 41);
  EXPECT_EQ(numbering.Take().nodeAddress, 41);
}

}  // namespace
}  // namespace tarnwick::testing
