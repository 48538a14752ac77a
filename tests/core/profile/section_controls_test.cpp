// Settings by key <-> the encoders' controls: each key lands in its own control, and a write
// encoded from a profile is the write the page would send with the same values.
#include "profile/section_controls.h"

#include <gtest/gtest.h>

#include "core/profile/sample_profiles.h"
#include "protocol/field_schema.h"

namespace tarnwick {
namespace {

using test::SampleProfile;

// Typed values stay text, while a choice from a list becomes its zero-based entry: "Level5" is
// entry 4 and "16ms" is entry 3.
TEST(SectionControls, HumidityKeysLandInTheirControls) {
  const HumidityControls c = ToHumidityControls(*SampleProfile(TerminalKind::Th).lora);
  EXPECT_EQ(c.radio.frequency, "470.5");
  EXPECT_EQ(c.radio.breathingEntry, 3);
  EXPECT_EQ(c.radio.nodeAddress, "12345");
  EXPECT_EQ(c.radio.networkAddress, "7");
  EXPECT_EQ(c.radio.powerEntry, 4);
  EXPECT_EQ(c.collectionTime, "30");
  EXPECT_EQ(c.temperatureAlarm, "-10");
  EXPECT_EQ(c.humidityAlarm, "85");
}

// Only `alarm_on` changes type, from the text "false" to a bool. The three axis alarms have
// different values, so two swapped axes would fail.
TEST(SectionControls, VibrationKeysLandInTheirControls) {
  const VibrationControls c = ToVibrationControls(*SampleProfile(TerminalKind::Vibration).lora);
  EXPECT_FALSE(c.alarmOn);
  EXPECT_EQ(c.collectionTime, "10");
  EXPECT_EQ(c.temperatureAlarm, "70");
  EXPECT_EQ(c.xAlarm, "1.5");
  EXPECT_EQ(c.yAlarm, "2.25");
  EXPECT_EQ(c.zAlarm, "-3");
}

// Covers the conversions that plain text fields do not need: the dotted server address is split
// into four texts, and the model, speed and parity texts become list entries, with "无" at entry 0,
// "4800" at 2 and "ODD" at 2.
TEST(SectionControls, LevelNbKeysLandInTheirControls) {
  const LevelNbControls c = ToLevelNbControls(*SampleProfile(TerminalKind::Level).nb);
  EXPECT_EQ(c.deviceAddress, "502");
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(c.server, (ServerAddressFields{"192", "168", "1", "9"}));
  EXPECT_EQ(c.remotePort, "7000");
  EXPECT_EQ(c.period, "60");
  EXPECT_EQ(c.modelEntry, 0);
  EXPECT_EQ(c.command, "02 04 00 00");
  EXPECT_EQ(c.powerOnTime, "12");
  EXPECT_EQ(c.speedEntry, 2);
  EXPECT_EQ(c.parityEntry, 2);
}

// Compares two routes to the same bytes: `EncodeSection` starting from texts by key, and
// `EncodeHumidityWrite` starting from controls filled in by hand. The hand-filled values must stay
// equal to the Th sample, or the test fails without any fault in the encoders.
TEST(SectionControls, EncodedWriteIsThePagesWrite) {
  const auto fromProfile =
      EncodeSection(TerminalKind::Th, RadioSide::Lora, *SampleProfile(TerminalKind::Th).lora);
  HumidityControls page;
  // Filled by position: frequency, breathing entry, node address, network address, power entry.
  // The entries 3 and 4 stand for the sample's "16ms" and "Level5".
  page.radio = RadioControls{"470.5", 3, "12345", "7", 4};
  page.collectionTime = "30";
  page.temperatureAlarm = "-10";
  page.humidityAlarm = "85";
  ASSERT_TRUE(fromProfile.ok());
  EXPECT_EQ(fromProfile.value(), EncodeHumidityWrite(page).value());
}

// Sends each sample section through its kind's controls and back with `ValuesOf`, which must
// restore the exact texts, not just equal numbers. A new kind needs its own case in the switch;
// without one `back` stays empty and the comparison fails.
TEST(SectionControls, ValuesSurviveTheControlsBothWaysOnEverySide) {
  for (TerminalKind kind : kTerminalKinds) {
    const Profile p = SampleProfile(kind);
    for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
      if (!p.Section(side)) continue;
      const FieldValues& v = *p.Section(side);
      FieldValues back;
      switch (kind) {
        case TerminalKind::Th:
          back = ValuesOf(ToHumidityControls(v));
          break;
        case TerminalKind::Smoke:
          back = side == RadioSide::Nb ? ValuesOf(ToSmokeNbControls(v))
                                       : ValuesOf(ToSmokeLoraControls(v));
          break;
        case TerminalKind::Angle:
          back = ValuesOf(ToAngleControls(v));
          break;
        case TerminalKind::Level:
          back = side == RadioSide::Nb ? ValuesOf(ToLevelNbControls(v))
                                       : ValuesOf(ToLevelLoraControls(v));
          break;
        case TerminalKind::Vibration:
          back = ValuesOf(ToVibrationControls(v));
          break;
      }
      EXPECT_EQ(back, v) << KindName(kind) << " " << SideName(side);
      // Equality alone would still pass if a key were missing from both the sample and the result.
      // Comparing with the schema's field count catches a field that was added there but not to
      // the sample.
      EXPECT_EQ(back.size(), SectionFields(kind, side).size());
    }
  }
}

// Entry -1 means nothing is selected. The key must still be present, since `at` throws on a
// missing one, and its text is empty instead of some entry's name.
TEST(SectionControls, AComboWithNoSelectionSavesAsEmptyText) {
  HumidityControls c;
  c.radio.powerEntry = -1;
  EXPECT_EQ(ValuesOf(c).at("power"), "");
}

// The split checks the number of fields, not what they hold: "1..3.4" passes with an empty second
// field, while three fields, five fields or an empty text give no result.
TEST(SectionControls, ServerAddressNeedsExactlyFourFields) {
  EXPECT_EQ(SplitServerAddress("1.2.3.4"), (ServerAddressFields{"1", "2", "3", "4"}));
  EXPECT_EQ(SplitServerAddress("1..3.4"), (ServerAddressFields{"1", "", "3", "4"}));
  EXPECT_FALSE(SplitServerAddress("1.2.3"));
  EXPECT_FALSE(SplitServerAddress("1.2.3.4.5"));
  EXPECT_FALSE(SplitServerAddress(""));
}

}  // namespace
}  // namespace tarnwick
