// Written settings against a read-back: equal meanings pass whatever their form, a real
// difference is reported with both texts, and what the read-back lacks is not held against it.
#include "profile/value_compare.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/decode/test_frame.h"
#include "core/profile/sample_profiles.h"
#include "profile/read_back_values.h"
#include "protocol/radio_block.h"
#include "protocol/side_encoder.h"

namespace tarnwick {
namespace {

using test::SampleProfile;

// One table row: two texts of one setting and whether they count as the same. gtest uses `name` as
// the test's suffix, so it has to be unique and made of letters, digits or underscores.
struct Pair {
  const char* name;
  std::string key;  // a key of the vibration, liquid-level NB or temperature/humidity side
  std::string a;
  std::string b;
  bool same;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Pair; without it a parameter would be printed as raw bytes.
void PrintTo(const Pair& p, std::ostream* os) {
  *os << p.name;
}

// The sides are tried in the listed order and the first hit wins. A key that several sides have,
// such as temperature_alarm, is therefore compared by the vibration page's field, not by the
// temperature/humidity one.
const SettingField& Field(const std::string& key) {
  for (auto [kind, side] : {std::pair{TerminalKind::Vibration, RadioSide::Lora},
                            std::pair{TerminalKind::Level, RadioSide::Nb},
                            std::pair{TerminalKind::Th, RadioSide::Lora}}) {
    if (const SettingField* f = FindField(kind, side, key)) return *f;
  }
  // A mistyped key ends the test here and is named, instead of a null field being dereferenced.
  throw std::invalid_argument(key);
}

class SameSettingTest : public ::testing::TestWithParam<Pair> {};

TEST_P(SameSettingTest, ComparesByMeaning) {
  const Pair& p = GetParam();
  // Both orders are checked: the verdict must not depend on which text was written and which was
  // read back.
  EXPECT_EQ(SameSetting(Field(p.key), p.a, p.b), p.same);
  EXPECT_EQ(SameSetting(Field(p.key), p.b, p.a), p.same);
}

// The rows hold cases that a plain text or == comparison gets wrong: "-0" and "0" differ as text,
// nan is unequal to itself as a floating-point number, and "0103 0004" spells the same four bytes
// as "01 03 00 04 ". A command that is only the beginning of the other still differs.
INSTANTIATE_TEST_SUITE_P(
    EveryFieldType, SameSettingTest,
    ::testing::Values(Pair{"NodeAddressPadded", "node_address", "12345", "00012345", true},
                      Pair{"NodeAddressNegativeForm", "node_address", "-1", "-0000001", true},
                      Pair{"NodeAddressDiffers", "node_address", "12345", "00012346", false},
                      Pair{"NetworkAddressZero", "network_address", "00", "0", true},
                      Pair{"NetworkAddressOneHigher", "network_address", "7", "8", false},
                      Pair{"TemperatureMinusZero", "temperature_alarm", "-0", "0", true},
                      Pair{"FrequencyTwoDecimals", "frequency", "434", "434.00", true},
                      Pair{"FrequencyHalf", "frequency", "470.5", "470.50", true},
                      Pair{"FrequencyBelowRegisterStep", "frequency", "434.00001", "434.00", true},
                      Pair{"FrequencyNextHundredth", "frequency", "434", "434.01", false},
                      Pair{"ThresholdTwoDecimals", "x_alarm", "90", "90.00", true},
                      Pair{"ThresholdFraction", "x_alarm", "1.5", "1.50", true},
                      Pair{"ThresholdNotANumber", "x_alarm", "nan", "nan", true},
                      Pair{"ThresholdDiffers", "x_alarm", "1.5", "1.25", false},
                      Pair{"ComboSame", "power", "Level7", "Level7", true},
                      Pair{"ComboNoSelection", "power", "Level7", "", false},
                      Pair{"SwitchDiffers", "alarm_on", "true", "false", false},
                      Pair{"AddressLeadingZero", "server_address", "010.0.0.1", "10.0.0.1", true},
                      Pair{"AddressDiffers", "server_address", "10.0.0.1", "10.0.0.2", false},
                      Pair{"CommandSpacing", "sensor_command", "0103 0004", "01 03 00 04 ", true},
                      Pair{"CommandDiffers", "sensor_command", "01 03", "01 04 ", false},
                      Pair{"CommandShorter", "sensor_command", "01 03 00", "01 03 ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SameSetting, AnyFrequencyEqualsWhatTheTerminalShowsOfIt) {
  const SettingField& f = Field("frequency");
  for (const char* written : {"433.925", "470.123", "868.1", "915", "0.5"}) {
    // Each text goes through the register and back to the text shown for it, so a value that falls
    // between two register steps must still equal its own read-back form.
    const auto reg = EncodeFrequencyRegister(written);
    ASSERT_TRUE(reg.ok());
    const std::string shown = FormatFrequencyRegister(static_cast<std::uint32_t>(reg.value()));
    EXPECT_TRUE(SameSetting(f, written, shown)) << written << " shown " << shown;
  }
}

TEST(CompareSection, ReportsEachDifferingKeyWithBothTexts) {
  const FieldValues written = *SampleProfile(TerminalKind::Th).lora;
  FieldValues readBack = written;
  readBack["node_address"] = "00012345";
  readBack["network_address"] = "8";
  // A key that is present with an empty text is a difference; only a key missing altogether is
  // passed over, as the next test shows.
  readBack["power"] = "";
  // The vectors are compared element by element, so the order of the differences counts too.
  // node_address must be absent, because only its padding changed.
  EXPECT_EQ(CompareSection(TerminalKind::Th, RadioSide::Lora, written, readBack),
            (std::vector<FieldDifference>{
                {RadioSide::Lora, "network_address", "7", "8"},
                {RadioSide::Lora, "power", "Level5", ""},
            }));
}

TEST(CompareSection, KeysTheReadBackLacksAreSkipped) {
  const FieldValues written = *SampleProfile(TerminalKind::Th).lora;
  FieldValues readBack = written;
  readBack.erase("power");
  readBack.erase("humidity_alarm");
  EXPECT_TRUE(CompareSection(TerminalKind::Th, RadioSide::Lora, written, readBack).empty());
}

// A write's payload sent back as the configuration reply of the same layout, through the
// real decoder: the station's path from a profile to its verdict.
struct ReplyCase {
  TerminalKind kind;
  std::uint8_t type;
  std::uint8_t code;
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << KindName(c.kind);
}

class ReadBackTest : public ::testing::TestWithParam<ReplyCase> {
 protected:
  // Wraps the payload in a frame of the case's type and code, decodes that into effects, and keeps
  // the values that belong to the case's kind on the LoRa side.
  FieldValues ReadBack(const test::Bytes& payload) const {
    const ReplyCase& c = GetParam();
    return ReadBackValues(c.kind, RadioSide::Lora,
                          test::Decode(test::MakeFrame(c.type, c.code, payload)));
  }
};

TEST_P(ReadBackTest, AnUnchangedReplyMatchesEveryWrittenKey) {
  const FieldValues written = *SampleProfile(GetParam().kind).lora;
  const auto payload = EncodeSection(GetParam().kind, RadioSide::Lora, written);
  ASSERT_TRUE(payload.ok());
  const FieldValues readBack = ReadBack(payload.value());
  // CompareSection passes over keys the read-back lacks, so an empty read-back would match as
  // well. Requiring each field here is what gives the comparison below its weight.
  for (const SettingField& f : SectionFields(GetParam().kind, RadioSide::Lora)) {
    EXPECT_TRUE(readBack.contains(f.key)) << f.key;
  }
  EXPECT_TRUE(CompareSection(GetParam().kind, RadioSide::Lora, written, readBack).empty());
}

TEST_P(ReadBackTest, ANetworkAddressOneHigherIsTheOnlyDifference) {
  const FieldValues written = *SampleProfile(GetParam().kind).lora;
  auto payload = EncodeSection(GetParam().kind, RadioSide::Lora, written).value();
  // Index 9 has to hold for all the kinds in the suite below; a kind with this byte elsewhere
  // could not simply be added there.
  payload[9] += 1;  // the network address byte of the radio block
  const auto diff = CompareSection(GetParam().kind, RadioSide::Lora, written, ReadBack(payload));
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_EQ(diff[0].key, "network_address");
  // One byte: 255 comes back as 0.
  EXPECT_EQ(diff[0].readBack, std::to_string((std::stoi(written.at("network_address")) + 1) % 256));
}

// Level is not in the list: its configuration reply reserves the whole sensor command area while
// its write does not, so its write payload cannot stand in for a reply. The generator turns the
// kind's name into the test suffix, so a kind can appear only once.
INSTANTIATE_TEST_SUITE_P(SameLayoutReplies, ReadBackTest,
                         ::testing::Values(ReplyCase{TerminalKind::Th, 0xB0, 0xE2},
                                           ReplyCase{TerminalKind::Smoke, 0xB1, 0xE2},
                                           ReplyCase{TerminalKind::Angle, 0xB2, 0xE2},
                                           ReplyCase{TerminalKind::Vibration, 0xB5, 0xE1}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

// The level entry has the right side but the wrong page, the two smoke entries differ only in
// side, and the status is no setting at all. Each query must therefore match on page and side
// together.
TEST(ReadBackValues, TakesOnlyTheKindsPageAndSide) {
  const std::vector<Effect> effects = {
      effect::SettingValues{
          Page::Smoke, RadioSide::Nb, {{"device_address", "0077"}, {"server_address", "10.0.0.9"}}},
      effect::SettingValues{Page::Smoke, RadioSide::Lora, {{"node_address", "00000005"}}},
      effect::SettingValues{Page::Level, RadioSide::Nb, {{"period", "3"}}},  // another page
      effect::SetStatus{"Successful!"},
  };
  EXPECT_EQ(ReadBackValues(TerminalKind::Smoke, RadioSide::Nb, effects),
            (FieldValues{{"device_address", "0077"}, {"server_address", "10.0.0.9"}}));
  EXPECT_EQ(ReadBackValues(TerminalKind::Smoke, RadioSide::Lora, effects),
            (FieldValues{{"node_address", "00000005"}}));
}

}  // namespace
}  // namespace tarnwick
