// Guard values: defaults and overrides from settings.
#include "protocol/guard_values.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Defaults stay within A to Z, the same letters ParseTestGuard accepts, so a default test guard
// could also be typed as a setting.
TEST(GuardValues, DefaultsAreWellFormed) {
  const GuardValues g;
  for (std::uint8_t c : g.test) {
    EXPECT_GE(c, 'A');
    EXPECT_LE(c, 'Z');
  }
  EXPECT_EQ(g.upgrade.size(), 2u);
}

TEST(GuardValues, ParseUpgrade) {
  using A = std::array<std::uint8_t, 2>;
  EXPECT_EQ(ParseUpgradeGuard("A55A"), (A{0xA5, 0x5A}));
  EXPECT_EQ(ParseUpgradeGuard("a5 5a"), (A{0xA5, 0x5A}));
  EXPECT_EQ(ParseUpgradeGuard("0x1234"), (A{0x12, 0x34}));
  EXPECT_EQ(ParseUpgradeGuard("0X00FF"), (A{0x00, 0xFF}));
  // A plain space between the bytes is accepted, but a tab is not. "0x12" fails because the prefix
  // does not count towards the four digits needed.
  for (const char* bad : {"", "123", "12345", "12G4", "0x12", "-123", "12\t34"}) {
    EXPECT_FALSE(ParseUpgradeGuard(bad).has_value()) << bad;
  }
}

TEST(GuardValues, ParseTest) {
  using A = std::array<std::uint8_t, 4>;
  EXPECT_EQ(ParseTestGuard("ABCD"), (A{'A', 'B', 'C', 'D'}));
  // " ABC" and "AB D" have the right length and are refused for the space alone, so unlike the
  // upgrade guard this text is not stripped of spaces.
  for (const char* bad : {"", "ABC", "ABCDE", "abcd", "AB D", "AB1D", " ABC", "ÄBCD"}) {
    EXPECT_FALSE(ParseTestGuard(bad).has_value()) << bad;
  }
}

TEST(GuardValues, SettingsOverrideEachValueOnItsOwn) {
  const GuardValues defaults;
  GuardValues g = GuardValuesFromSettings("1234", "QWER");
  EXPECT_EQ(g.upgrade, (std::array<std::uint8_t, 2>{0x12, 0x34}));
  EXPECT_EQ(g.test, (std::array<std::uint8_t, 4>{'Q', 'W', 'E', 'R'}));
  // "bad!" has four characters but is not hex. Only the upgrade guard falls back, and the valid
  // "QWER" still takes effect.
  g = GuardValuesFromSettings("bad!", "QWER");
  EXPECT_EQ(g.upgrade, defaults.upgrade);
  EXPECT_EQ(g.test, (std::array<std::uint8_t, 4>{'Q', 'W', 'E', 'R'}));
  g = GuardValuesFromSettings(std::nullopt, "qwer");
  EXPECT_EQ(g.upgrade, defaults.upgrade);
  EXPECT_EQ(g.test, defaults.test);
  const GuardValues custom{{0x01, 0x02}, {'Z', 'Z', 'Z', 'Z'}};
  // The third argument replaces the built-in defaults as the fallback.
  g = GuardValuesFromSettings(std::nullopt, std::nullopt, custom);
  EXPECT_EQ(g.upgrade, custom.upgrade);
  EXPECT_EQ(g.test, custom.test);
}

}  // namespace
}  // namespace tarnwick
