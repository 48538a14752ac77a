// A side's values as its page opens with them, from the settings' description, and a write
// encoded from a settings file: a key the file lacks keeps that value, and the write is the one
// the page sends with the same values.
#include <gtest/gtest.h>

#include "core/profile/sample_profiles.h"
#include "protocol/field_check.h"
#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"

namespace tarnwick {
namespace {

using test::SampleProfile;

// One expected section, written out by hand so that `DefaultSection` is checked against literal
// texts and not against the schema it is built from.
struct DefaultsRow {
  TerminalKind kind;
  RadioSide side;
  FieldValues values;
};

// The comparison is on text, so "00" and "0" count as different defaults even though they are the
// same number. Th, Smoke and Angle open their network address with "00", Level and Vibration with
// "0".
TEST(SectionDefaults, AreWhatThePagesShowWhenOpened) {
  const FieldValues radio = {{"frequency", "434"},
                             {"breathing_time", "32ms"},
                             {"node_address", "0"},
                             {"network_address", "00"},
                             {"power", "Level7"}};
  // Lays `more` over a copy of `base`. `insert_or_assign` lets the later value win, which the
  // Level and Vibration rows need to replace the "00" in `radio`; a plain insert would keep the
  // old text. It cannot remove a key, so Angle, which has no `power`, spells out its whole section
  // instead of starting from `radio`.
  auto with = [](FieldValues base, const FieldValues& more) {
    for (const auto& [key, text] : more) base.insert_or_assign(key, text);
    return base;
  };
  // Shared by both Level rows: the two sides open with the same period, model, command and line
  // settings and differ only in their addressing and radio keys.
  const FieldValues levelCollector = {
      {"period", "1"},        {"device_model", "无"}, {"sensor_command", "01 03 00 04 00 01 C5 CB"},
      {"power_on_time", "5"}, {"line_speed", "9600"}, {"line_parity", "NO"}};
  const DefaultsRow rows[] = {
      {TerminalKind::Th, RadioSide::Lora,
       with(radio,
            {{"collection_time", "1"}, {"temperature_alarm", "60"}, {"humidity_alarm", "90"}})},
      {TerminalKind::Smoke, RadioSide::Lora, with(radio, {{"collection_frequency", "3s"}})},
      // The IP address control opens empty; a settings file takes 0.0.0.0 for it.
      {TerminalKind::Smoke,
       RadioSide::Nb,
       {{"device_address", "0000"}, {"server_address", "0.0.0.0"}, {"remote_port", "6666"}}},
      {TerminalKind::Angle,
       RadioSide::Lora,
       {{"frequency", "434"},
        {"breathing_time", "32ms"},
        {"node_address", "0"},
        {"network_address", "00"},
        {"angle_deviation", "1"}}},
      {TerminalKind::Level, RadioSide::Lora,
       with(with(radio, {{"network_address", "0"}}), levelCollector)},
      {TerminalKind::Level, RadioSide::Nb,
       with(levelCollector,
            {{"device_address", "0"}, {"server_address", "0.0.0.0"}, {"remote_port", "6666"}})},
      {TerminalKind::Vibration, RadioSide::Lora,
       with(radio, {{"network_address", "0"},
                    {"alarm_on", "true"},
                    {"collection_time", "5"},
                    {"temperature_alarm", "60"},
                    {"x_alarm", "90"},
                    {"y_alarm", "90"},
                    {"z_alarm", "90"}})},
  };
  for (const DefaultsRow& r : rows) {
    EXPECT_EQ(DefaultSection(r.kind, r.side), r.values)
        << KindName(r.kind) << " " << SideName(r.side);
  }
}

// Asking for a side the kind does not have is not an error; the result is simply an empty set of
// values.
TEST(SectionDefaults, ASideTheKindLacksHasNone) {
  EXPECT_TRUE(DefaultSection(TerminalKind::Th, RadioSide::Nb).empty());
  EXPECT_TRUE(DefaultSection(TerminalKind::Vibration, RadioSide::Nb).empty());
}

// A page sent untouched must give a valid write, so no default may fail the encoder's own checks.
// The size comparison makes sure that every field of the side has a default, and a side added to a
// kind is covered without editing this test.
TEST(SectionDefaults, EveryKindsDefaultsEncode) {
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      if (!HasSide(kind, side)) continue;
      const FieldValues defaults = DefaultSection(kind, side);
      EXPECT_EQ(defaults.size(), SectionFields(kind, side).size());
      EXPECT_TRUE(EncodeSide(kind, side, defaults).ok()) << KindName(kind) << " " << SideName(side);
    }
  }
}

// The sample holds all eight Th keys, so no default takes part here: `EncodeSection` must add
// nothing of its own to what `EncodeSide` gives. `page` repeats the sample's texts literally and
// has to follow any change made to them.
TEST(SectionDefaults, EncodedWriteIsThePagesWrite) {
  const auto fromProfile =
      EncodeSection(TerminalKind::Th, RadioSide::Lora, *SampleProfile(TerminalKind::Th).lora);
  const FieldValues page = {{"frequency", "470.5"},       {"breathing_time", "16ms"},
                            {"node_address", "12345"},    {"network_address", "7"},
                            {"power", "Level5"},          {"collection_time", "30"},
                            {"temperature_alarm", "-10"}, {"humidity_alarm", "85"}};
  ASSERT_TRUE(fromProfile.ok());
  EXPECT_EQ(fromProfile.value(), EncodeSide(TerminalKind::Th, RadioSide::Lora, page).value());
}

// `EncodeSection` fills in absent keys before encoding, so even an empty set of values gives a
// complete write. The expected bytes are literal, which means a changed default shows here even if
// the encoder and the schema still agree with each other.
TEST(SectionDefaults, AKeyTheValuesLackKeepsItsDefault) {
  const auto none = EncodeSection(TerminalKind::Th, RadioSide::Lora, {});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value(), (Payload{0x00, 0x00, 0x00, 0x00, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00, 0x06,
                                   0x00, 0x01, 0x02, 0x58, 0x03, 0x84}));
  const auto port = EncodeSection(TerminalKind::Smoke, RadioSide::Nb, {{"remote_port", "1"}});
  ASSERT_TRUE(port.ok());
  EXPECT_EQ(port.value(), (Payload{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

// Empty fields are kept in place, so "1..3.4" still has four and the later ones do not shift. A
// wrong count is refused as a whole, with no partial result.
TEST(SectionDefaults, ServerAddressNeedsExactlyFourFields) {
  EXPECT_EQ(SplitServerAddress("1.2.3.4"), (ServerAddressFields{"1", "2", "3", "4"}));
  EXPECT_EQ(SplitServerAddress("1..3.4"), (ServerAddressFields{"1", "", "3", "4"}));
  EXPECT_FALSE(SplitServerAddress("1.2.3"));
  EXPECT_FALSE(SplitServerAddress("1.2.3.4.5"));
  EXPECT_FALSE(SplitServerAddress(""));
}

}  // namespace
}  // namespace tarnwick
