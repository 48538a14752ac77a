#include <gtest/gtest.h>

#include "decode/decoder.h"
#include "protocol/control_ids.h"
#include "test_frame.h"

namespace tarnwick::test {
namespace {

constexpr std::string_view kSuccess = kSuccessful;

// Radio block: node 12345, 434 MHz, "32ms", network 5, "Level7".
const Bytes kRadio = {0x00, 0x00, 0x30, 0x39, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x05, 0x06};

Bytes With(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(ConfigReplies, HumidityReplyFillsEveryControlInLayoutOrder) {
  const auto effects =
      Decode(MakeFrame(0xB0, 0xE2, With(kRadio, {0x00, 0x1E, 0xFF, 0x9C, 0x03, 0x89})));
  const std::vector<Effect> expected = {
      effect::SetText{Page::Humidity, 1011, "00012345"},
      effect::SetText{Page::Humidity, 1005, "434.00"},
      effect::SelectCombo{Page::Humidity, 1000, 4},
      effect::SetText{Page::Humidity, 1006, "5"},
      effect::SelectCombo{Page::Humidity, 1002, 6},
      effect::SetText{Page::Humidity, 1007, "30"},
      effect::SetText{Page::Humidity, 1008, "-10"},
      effect::SetText{Page::Humidity, 1009, "90"},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

struct ThresholdCase {
  Bytes temperature;
  Bytes humidity;
  std::string temperatureText;
  std::string humidityText;
};

TEST(ConfigReplies, HumidityThresholdsAreCutTowardZero) {
  const ThresholdCase cases[] = {
      {{0x02, 0x58}, {0x03, 0x84}, "60", "90"},   {{0xFF, 0x9C}, {0x03, 0x89}, "-10", "90"},
      {{0xFF, 0xFF}, {0x00, 0x09}, "-0", "0"},  // sign from the raw value
      {{0xFF, 0xF1}, {0xFF, 0xFF}, "-1", "6553"}, {{0x00, 0x00}, {0x00, 0x00}, "0", "0"},
      {{0x7F, 0xFF}, {0x00, 0x0A}, "3276", "1"},  {{0x80, 0x00}, {0x00, 0x13}, "-3276", "1"},
  };
  for (const auto& c : cases) {
    const auto effects =
        Decode(MakeFrame(0xB0, 0xE2, With(With(With(kRadio, {0, 1}), c.temperature), c.humidity)));
    EXPECT_EQ(TextOf(effects, Page::Humidity, humidity_ids::kTemperatureAlarm), c.temperatureText);
    EXPECT_EQ(TextOf(effects, Page::Humidity, humidity_ids::kHumidityAlarm), c.humidityText);
  }
}

TEST(ConfigReplies, RadioCombosOutsideTheirListsSelectNothing) {
  // Breathing code 0D 07 has no entry; power 7 is past "Level7".
  const Bytes radio = {0, 0, 0, 0, 0x6C, 0x80, 0x12, 0x0D, 0x07, 0, 0x07};
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, radio));
  EXPECT_EQ(ComboOf(effects, Page::Level, radio_ids::kBreathingTime), -1);
  EXPECT_EQ(ComboOf(effects, Page::Level, radio_ids::kPower), -1);
}

TEST(ConfigReplies, SmokeLoraCollectionFrequencyCode) {
  const std::pair<std::uint8_t, int> cases[] = {{3, 1}, {5, 2}, {1, 0}, {0, 0}, {0xFF, 0}};
  for (auto [code, entry] : cases) {
    const auto effects = Decode(MakeFrame(0xB1, 0xE2, With(kRadio, {code})));
    EXPECT_EQ(ComboOf(effects, Page::Smoke, smoke_ids::kCollectionFrequency), entry) << int(code);
    EXPECT_EQ(TextOf(effects, Page::Smoke, radio_ids::kNodeAddress), "00012345");
    EXPECT_EQ(ComboOf(effects, Page::Smoke, radio_ids::kPower), 6);
  }
}

TEST(ConfigReplies, SmokeNbReplyReadsPortLeastSignificantFirst) {
  const auto effects =
      Decode(MakeFrame(0xB1, 0xD2, {0x00, 0x00, 0x00, 0x07, 10, 1, 2, 3, 0x0A, 0x1A}));
  const std::vector<Effect> expected = {
      effect::SetText{Page::Smoke, 1008, "0007"},
      effect::SetIp{Page::Smoke, 1015, {10, 1, 2, 3}},
      effect::SetText{Page::Smoke, 1009, "6666"},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

TEST(ConfigReplies, SmokeNbPaddingKeepsSignFirst) {
  const auto negative = Decode(MakeFrame(0xB1, 0xD2, {0xFF, 0xFF, 0xFF, 0xF9, 0, 0, 0, 0, 5, 0}));
  EXPECT_EQ(TextOf(negative, Page::Smoke, smoke_ids::kNbDeviceAddress), "-007");
  EXPECT_EQ(TextOf(negative, Page::Smoke, smoke_ids::kNbRemotePort), "05");
}

TEST(ConfigReplies, AngleReplyIgnoresPowerByte) {
  for (std::uint8_t power : {0x00, 0x06, 0x07, 0xFF}) {
    Bytes payload = kRadio;
    payload[10] = power;
    payload.push_back(45);
    const auto effects = Decode(MakeFrame(0xB2, 0xE2, payload));
    const std::vector<Effect> expected = {
        effect::SetText{Page::Angle, 1011, "00012345"},
        effect::SetText{Page::Angle, 1005, "434.00"},
        effect::SelectCombo{Page::Angle, 1000, 4},
        effect::SetText{Page::Angle, 1006, "5"},
        effect::SetText{Page::Angle, 1012, "45"},
        effect::SetStatus{kSuccess},
    };
    EXPECT_EQ(effects, expected) << int(power);
  }
}

// LoRa side: period 00 01, model 1, n, 32-byte command area, power-on 01 2C, speed 3, parity 2.
Bytes LevelLoraPayload(std::uint8_t count, const Bytes& command) {
  Bytes p = With(kRadio, {0x00, 0x01, 0x01, count});
  Bytes area = command;
  area.resize(32, 0xEE);
  return With(With(p, area), {0x01, 0x2C, 0x03, 0x02});
}

TEST(ConfigReplies, LevelLoraReplyFillsLoraArea) {
  const Bytes command = {0x01, 0x03, 0x00, 0x04, 0x00, 0x01, 0xC5, 0xCB};
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, LevelLoraPayload(8, command)));
  const std::vector<Effect> expected = {
      effect::SetText{Page::Level, 1011, "00012345"},
      effect::SetText{Page::Level, 1005, "434.00"},
      effect::SelectCombo{Page::Level, 1000, 4},
      effect::SetText{Page::Level, 1006, "5"},
      effect::SelectCombo{Page::Level, 1002, 6},
      effect::SetText{Page::Level, 1008, "1"},
      effect::SelectCombo{Page::Level, 1009, 1},
      effect::SetText{Page::Level, 1007, "01 03 00 04 00 01 C5 CB "},
      effect::SetText{Page::Level, 1022, "300"},
      effect::SelectCombo{Page::Level, 1023, 3},
      effect::SelectCombo{Page::Level, 1024, 2},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

TEST(ConfigReplies, LevelNbReplyFillsNbAreaLeastSignificantFirst) {
  Bytes p = {0x00, 0x00, 0x04, 0xD2, 192, 168, 0, 1, 0x0A, 0x1A, 0x00, 0x01, 0x00, 3};
  Bytes area = {0xAB, 0x00, 0x0F};
  area.resize(32, 0x55);
  p = With(With(p, area), {0x2C, 0x01, 0x07, 0x00});
  const std::vector<Effect> expected = {
      effect::SetText{Page::Level, 1015, "1234"},
      effect::SetIp{Page::Level, 1025, {192, 168, 0, 1}},
      effect::SetText{Page::Level, 1026, "6666"},
      effect::SetText{Page::Level, 1019, "256"},
      effect::SelectCombo{Page::Level, 1018, 0},
      effect::SetText{Page::Level, 1017, "AB 00 0F "},
      effect::SetText{Page::Level, 1028, "300"},
      effect::SelectCombo{Page::Level, 1033, 7},
      effect::SelectCombo{Page::Level, 1034, 0},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(Decode(MakeFrame(0xB3, 0xD2, p)), expected);
}

TEST(ConfigReplies, LevelCombosOutsideTheirListsSelectNothing) {
  Bytes p = With(kRadio, {0x00, 0x01, 0x02, 0x00});  // model 2 does not exist
  p.resize(47, 0);
  p = With(p, {0x00, 0x05, 0x08, 0x03});  // speed 8 and parity 3 do not exist
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, p));
  EXPECT_EQ(ComboOf(effects, Page::Level, level_ids::kDeviceModel), -1);
  EXPECT_EQ(ComboOf(effects, Page::Level, level_ids::kLineSpeed), -1);
  EXPECT_EQ(ComboOf(effects, Page::Level, level_ids::kLineParity), -1);
}

TEST(ConfigReplies, SensorCommandCountZeroEmptiesTheField) {
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, LevelLoraPayload(0, {0x01, 0x02})));
  EXPECT_EQ(TextOf(effects, Page::Level, level_ids::kSensorCommand), "");
}

TEST(ConfigReplies, SensorCommandCountAboveAreaShowsOnlyTheArea) {
  Bytes command(32);
  for (std::size_t i = 0; i < command.size(); ++i) command[i] = static_cast<std::uint8_t>(i);
  std::string all32;
  for (std::size_t i = 0; i < 32; ++i) {
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned>(i));
    all32 += cell;
  }
  for (std::uint8_t count : {32, 33, 200, 255}) {
    const auto lora = Decode(MakeFrame(0xB3, 0xE2, LevelLoraPayload(count, command)));
    EXPECT_EQ(TextOf(lora, Page::Level, level_ids::kSensorCommand), all32) << int(count);
    // The fields after the area keep their own values.
    EXPECT_EQ(TextOf(lora, Page::Level, level_ids::kPowerOnTime), "300");
  }
  Bytes nb = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40};
  nb = With(nb, command);
  EXPECT_EQ(TextOf(Decode(MakeFrame(0xB3, 0xD2, nb)), Page::Level, level_ids::kNbSensorCommand),
            all32);
}

TEST(ConfigReplies, SensorCommandPastShortPayloadReadsZero) {
  // n = 4 but only two command bytes arrived.
  const Bytes p = With(kRadio, {0x00, 0x01, 0x00, 0x04, 0xAA, 0xBB});
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, p));
  EXPECT_EQ(TextOf(effects, Page::Level, level_ids::kSensorCommand), "AA BB 00 00 ");
  EXPECT_EQ(TextOf(effects, Page::Level, level_ids::kPowerOnTime), "0");
  EXPECT_EQ(ComboOf(effects, Page::Level, level_ids::kLineSpeed), 0);
}

TEST(ConfigReplies, PeriodByteOrderDiffersBetweenLoraAndNb) {
  const auto lora = Decode(MakeFrame(0xB3, 0xE2, With(kRadio, {0x00, 0x01})));
  EXPECT_EQ(TextOf(lora, Page::Level, level_ids::kPeriod), "1");
  const auto nb = Decode(MakeFrame(0xB3, 0xD2, {0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x1A, 0x00, 0x01}));
  EXPECT_EQ(TextOf(nb, Page::Level, level_ids::kNbPeriod), "256");
  EXPECT_EQ(TextOf(nb, Page::Level, level_ids::kNbRemotePort), "6666");
}

Bytes VibrationPayload(std::uint8_t alarmSwitch, const Bytes& x) {
  return With(With(kRadio, {alarmSwitch, 0x00, 0x05, 0x00, 0x3C}),
              With(With(x, {0x00, 0x00, 0x00, 0x3F}), {0x00, 0x00, 0xA0, 0xBF}));
}

TEST(ConfigReplies, VibrationParametersForWriteAndReadReplies) {
  for (std::uint8_t code : {0xE1, 0xE2}) {
    const auto effects =
        Decode(MakeFrame(0xB5, code, VibrationPayload(2, {0x00, 0x00, 0xB4, 0x42})));
    const std::vector<Effect> expected = {
        effect::SetText{Page::Vibration, 1011, "00012345"},
        effect::SetText{Page::Vibration, 1005, "434.00"},
        effect::SelectCombo{Page::Vibration, 1000, 4},
        effect::SetText{Page::Vibration, 1006, "5"},
        effect::SelectCombo{Page::Vibration, 1002, 6},
        effect::SetCheck{Page::Vibration, 1039, true},
        effect::SetCheck{Page::Vibration, 1040, false},
        effect::SetText{Page::Vibration, 1012, "5"},
        effect::SetText{Page::Vibration, 1013, "60"},
        effect::SetText{Page::Vibration, 1014, "90.00"},
        effect::SetText{Page::Vibration, 1015, "0.50"},
        effect::SetText{Page::Vibration, 1016, "-1.25"},
        effect::SetStatus{kSuccess},
    };
    EXPECT_EQ(effects, expected) << std::hex << int(code);
  }
}

TEST(ConfigReplies, VibrationAlarmOffChecksTheOtherButton) {
  const auto checks =
      All<effect::SetCheck>(Decode(MakeFrame(0xB5, 0xE2, VibrationPayload(0, {0, 0, 0, 0}))));
  EXPECT_EQ(checks, (std::vector<effect::SetCheck>{{Page::Vibration, 1039, false},
                                                   {Page::Vibration, 1040, true}}));
}

TEST(ConfigReplies, VibrationInvalidFloatsShowPlainTexts) {
  const std::pair<Bytes, std::string> cases[] = {
      {{0x00, 0x00, 0xC0, 0x7F}, "nan"},
      {{0x00, 0x00, 0xC0, 0xFF}, "nan"},  // sign bit of a NaN is not shown
      {{0x01, 0x00, 0x80, 0x7F}, "nan"},  // signalling NaN
      {{0x00, 0x00, 0x80, 0x7F}, "inf"},
      {{0x00, 0x00, 0x80, 0xFF}, "-inf"},
      {{0xFF, 0xFF, 0x7F, 0x7F}, "340282346638528859811704183484516925440.00"},
      {{0x01, 0x00, 0x00, 0x00}, "0.00"},  // smallest subnormal
  };
  for (const auto& [bytes, text] : cases) {
    const auto effects = Decode(MakeFrame(0xB5, 0xE2, VibrationPayload(1, bytes)));
    EXPECT_EQ(TextOf(effects, Page::Vibration, vibration_ids::kXAlarm), text);
  }
}

TEST(ConfigReplies, EmptyReplyReadsEveryFieldAsZero) {
  const auto effects = Decode(MakeFrame(0xB0, 0xE2, {}));
  EXPECT_EQ(TextOf(effects, Page::Humidity, radio_ids::kNodeAddress), "00000000");
  EXPECT_EQ(TextOf(effects, Page::Humidity, radio_ids::kFrequency), "0.00");
  EXPECT_EQ(ComboOf(effects, Page::Humidity, radio_ids::kBreathingTime), -1);  // code 00 00
  EXPECT_EQ(TextOf(effects, Page::Humidity, humidity_ids::kTemperatureAlarm), "0");
  EXPECT_EQ(All<effect::SetStatus>(effects).size(), 1u);
}

}  // namespace
}  // namespace tarnwick::test
