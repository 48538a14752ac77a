/*
 * Feeds hand-built configuration replies to Decode and compares the effects that come back: the
 * texts for a page's controls, then a success status. The first frame byte picks the page and the
 * second the radio side, E2 for LoRa and D2 for NB. LoRa payloads start with the same 11-byte
 * radio block and add the page's own fields, while NB payloads have their own layout and put the
 * low byte of port, period and power-on time first. Some tests compare the whole effect list,
 * order included; others look up single controls to pin down edge cases such as short payloads and
 * codes without an entry.
 */
#include <gtest/gtest.h>

#include "decode/decoder.h"
#include "test_frame.h"

namespace tarnwick::test {
namespace {

constexpr std::string_view kSuccess = kSuccessful;
constexpr RadioSide kLora = RadioSide::Lora;
constexpr RadioSide kNb = RadioSide::Nb;

// Radio block: node 12345, 434 MHz, "32ms", network 5, "Level7".
const Bytes kRadio = {0x00, 0x00, 0x30, 0x39, 0x6C, 0x80, 0x12, 0x0C, 0x08, 0x05, 0x06};

// `head` is taken by value, so shared blocks such as kRadio stay unchanged and calls can be nested
// to join several parts.
Bytes With(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(ConfigReplies, HumidityReplyFillsEveryControlInLayoutOrder) {
  // After the radio block come three 16-bit fields, high byte first: 00 1E is 30, FF 9C is -100
  // tenths and shows as -10, and 03 89 is 905 tenths and shows as 90.
  const auto effects =
      Decode(MakeFrame(0xB0, 0xE2, With(kRadio, {0x00, 0x1E, 0xFF, 0x9C, 0x03, 0x89})));
  const std::vector<Effect> expected = {
      effect::SettingValues{Page::Humidity,
                            kLora,
                            {{"node_address", "00012345"},
                             {"frequency", "434.00"},
                             {"breathing_time", "32ms"},
                             {"network_address", "5"},
                             {"power", "Level7"},
                             {"collection_time", "30"},
                             {"temperature_alarm", "-10"},
                             {"humidity_alarm", "90"}}},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

// One pair of raw thresholds, high byte first, and the texts they must give. Temperature is signed
// and humidity unsigned, so FF FF is -1 for the one and 65535 for the other.
struct ThresholdCase {
  Bytes temperature;
  Bytes humidity;
  std::string temperatureText;
  std::string humidityText;
};

// Thresholds arrive in tenths and lose the last digit without rounding: FF F1 is -15 and gives
// "-1", where rounding down would give "-2". For FF FF the whole part is 0 but the minus sign
// stays, hence "-0".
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
    EXPECT_EQ(TextOf(effects, Page::Humidity, "temperature_alarm"), c.temperatureText);
    EXPECT_EQ(TextOf(effects, Page::Humidity, "humidity_alarm"), c.humidityText);
  }
}

TEST(ConfigReplies, RadioCombosOutsideTheirListsSelectNothing) {
  // Breathing code 0D 07 has no entry; power 7 is past "Level7".
  const Bytes radio = {0, 0, 0, 0, 0x6C, 0x80, 0x12, 0x0D, 0x07, 0, 0x07};
  // Bytes 7 and 8 hold the breathing code and byte 10 the power, counted from zero: 06 is
  // "Level7", so 07 is the first value past the list. An unknown code must give an empty text, not
  // a neighbouring entry.
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, radio));
  EXPECT_EQ(TextOf(effects, Page::Level, "breathing_time"), "");
  EXPECT_EQ(TextOf(effects, Page::Level, "power"), "");
}

// The listed codes stand for steps of three seconds, so 3 gives "9s" and 5 gives "15s". Unlike the
// radio combos, a code without an entry, here 0 and FF, falls back to "3s" instead of selecting
// nothing.
TEST(ConfigReplies, SmokeLoraCollectionFrequencyCode) {
  const std::pair<std::uint8_t, std::string> cases[] = {
      {3, "9s"}, {5, "15s"}, {1, "3s"}, {0, "3s"}, {0xFF, "3s"}};
  for (auto [code, entry] : cases) {
    const auto effects = Decode(MakeFrame(0xB1, 0xE2, With(kRadio, {code})));
    EXPECT_EQ(TextOf(effects, Page::Smoke, "collection_frequency"), entry) << int(code);
    EXPECT_EQ(TextOf(effects, Page::Smoke, "node_address"), "00012345");
    EXPECT_EQ(TextOf(effects, Page::Smoke, "power"), "Level7");
  }
}

// The address has its high byte first and is padded to four digits, but the port has its low byte
// first: 0A 1A is 0x1A0A, or 6666.
TEST(ConfigReplies, SmokeNbReplyReadsPortLeastSignificantFirst) {
  const auto effects =
      Decode(MakeFrame(0xB1, 0xD2, {0x00, 0x00, 0x00, 0x07, 10, 1, 2, 3, 0x0A, 0x1A}));
  const std::vector<Effect> expected = {
      effect::SettingValues{
          Page::Smoke,
          kNb,
          {{"device_address", "0007"}, {"server_address", "10.1.2.3"}, {"remote_port", "6666"}}},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

// FF FF FF F9 is -7 as a signed number. The sign counts toward the width of four and stands before
// the zeros, giving "-007". The port is padded to two digits, so 5 gives "05".
TEST(ConfigReplies, SmokeNbPaddingKeepsSignFirst) {
  const auto negative = Decode(MakeFrame(0xB1, 0xD2, {0xFF, 0xFF, 0xFF, 0xF9, 0, 0, 0, 0, 5, 0}));
  EXPECT_EQ(TextOf(negative, Page::Smoke, "device_address", kNb), "-007");
  EXPECT_EQ(TextOf(negative, Page::Smoke, "remote_port", kNb), "05");
}

// The power byte still takes its place in the payload, so the angle is read from byte 11, but no
// "power" entry may appear. Comparing the whole list catches an extra one, whether the byte is in
// the list (06) or past it (07, FF).
TEST(ConfigReplies, AngleReplyIgnoresPowerByte) {
  for (std::uint8_t power : {0x00, 0x06, 0x07, 0xFF}) {
    Bytes payload = kRadio;
    payload[10] = power;
    payload.push_back(45);
    const auto effects = Decode(MakeFrame(0xB2, 0xE2, payload));
    const std::vector<Effect> expected = {
        effect::SettingValues{Page::Angle,
                              kLora,
                              {{"node_address", "00012345"},
                               {"frequency", "434.00"},
                               {"breathing_time", "32ms"},
                               {"network_address", "5"},
                               {"angle_deviation", "45"}}},
        effect::SetStatus{kSuccess},
    };
    EXPECT_EQ(effects, expected) << int(power);
  }
}

// LoRa side: period 00 01, model 1, n, 32-byte command area, power-on 01 2C, speed 3, parity 2.
Bytes LevelLoraPayload(std::uint8_t count, const Bytes& command) {
  Bytes p = With(kRadio, {0x00, 0x01, 0x01, count});
  Bytes area = command;
  // The area is always 32 bytes, whatever `count` says, so the fields after it start at byte 47.
  // The filler EE would show up in the text if more than `count` bytes were displayed.
  area.resize(32, 0xEE);
  return With(With(p, area), {0x01, 0x2C, 0x03, 0x02});
}

// Here multi-byte fields have the high byte first: 00 01 is a period of 1 and 01 2C a power-on
// time of 300. Of the 32 command bytes only the first eight are shown, each followed by a space,
// the last one too.
TEST(ConfigReplies, LevelLoraReplyFillsLoraArea) {
  const Bytes command = {0x01, 0x03, 0x00, 0x04, 0x00, 0x01, 0xC5, 0xCB};
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, LevelLoraPayload(8, command)));
  const std::vector<Effect> expected = {
      effect::SettingValues{Page::Level,
                            kLora,
                            {{"node_address", "00012345"},
                             {"frequency", "434.00"},
                             {"breathing_time", "32ms"},
                             {"network_address", "5"},
                             {"power", "Level7"},
                             {"period", "1"},
                             {"device_model", "MX-40kq20V3TNP2L4Q8"},
                             {"sensor_command", "01 03 00 04 00 01 C5 CB "},
                             {"power_on_time", "300"},
                             {"line_speed", "9600"},
                             {"line_parity", "ODD"}}},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

TEST(ConfigReplies, LevelNbReplyFillsNbAreaLeastSignificantFirst) {
  // Without a radio block the command area starts at byte 14, after the address, server, port,
  // period, model and count. Model 0 is a real entry with its own text, not an empty selection.
  Bytes p = {0x00, 0x00, 0x04, 0xD2, 192, 168, 0, 1, 0x0A, 0x1A, 0x00, 0x01, 0x00, 3};
  Bytes area = {0xAB, 0x00, 0x0F};
  area.resize(32, 0x55);
  // The power-on time is 2C 01, low byte first, so it gives the same 300 that the LoRa reply sends
  // as 01 2C.
  p = With(With(p, area), {0x2C, 0x01, 0x07, 0x00});
  const std::vector<Effect> expected = {
      effect::SettingValues{Page::Level,
                            kNb,
                            {{"device_address", "1234"},
                             {"server_address", "192.168.0.1"},
                             {"remote_port", "6666"},
                             {"period", "256"},
                             {"device_model", "无"},
                             {"sensor_command", "AB 00 0F "},
                             {"power_on_time", "300"},
                             {"line_speed", "115200"},
                             {"line_parity", "NO"}}},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(Decode(MakeFrame(0xB3, 0xD2, p)), expected);
}

TEST(ConfigReplies, LevelCombosOutsideTheirListsSelectNothing) {
  Bytes p = With(kRadio, {0x00, 0x01, 0x02, 0x00});  // model 2 does not exist
  // 11 radio bytes, 4 bytes up to the count and the 32-byte area make 47, so the next bytes land
  // on the power-on time, speed and parity.
  p.resize(47, 0);
  p = With(p, {0x00, 0x05, 0x08, 0x03});  // speed 8 and parity 3 do not exist
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, p));
  EXPECT_EQ(TextOf(effects, Page::Level, "device_model"), "");
  EXPECT_EQ(TextOf(effects, Page::Level, "line_speed"), "");
  EXPECT_EQ(TextOf(effects, Page::Level, "line_parity"), "");
}

// The area still holds 01 02, so the empty text can come only from the count.
TEST(ConfigReplies, SensorCommandCountZeroEmptiesTheField) {
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, LevelLoraPayload(0, {0x01, 0x02})));
  EXPECT_EQ(TextOf(effects, Page::Level, "sensor_command"), "");
}

TEST(ConfigReplies, SensorCommandCountAboveAreaShowsOnlyTheArea) {
  Bytes command(32);
  for (std::size_t i = 0; i < command.size(); ++i) command[i] = static_cast<std::uint8_t>(i);
  std::string all32;
  for (std::size_t i = 0; i < 32; ++i) {
    char cell[4];
    // Two digits, a space and the closing NUL fill the four bytes of `cell` exactly.
    std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned>(i));
    all32 += cell;
  }
  // 32 is the last count that fits. Larger ones must show the same 32 bytes and not run on into
  // the power-on time and line settings behind them.
  for (std::uint8_t count : {32, 33, 200, 255}) {
    const auto lora = Decode(MakeFrame(0xB3, 0xE2, LevelLoraPayload(count, command)));
    EXPECT_EQ(TextOf(lora, Page::Level, "sensor_command"), all32) << int(count);
    // The fields after the area keep their own values.
    EXPECT_EQ(TextOf(lora, Page::Level, "power_on_time"), "300");
  }
  // The last byte of this head is the count, 40, so the NB side has to cap it as well.
  Bytes nb = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40};
  nb = With(nb, command);
  EXPECT_EQ(TextOf(Decode(MakeFrame(0xB3, 0xD2, nb)), Page::Level, "sensor_command", kNb), all32);
}

// The count is honoured even when the payload ends early: missing command bytes read as 00, and so
// do the fields behind them. Speed code 0 is a valid entry, which is why the line speed shows
// "1200" and not an empty text.
TEST(ConfigReplies, SensorCommandPastShortPayloadReadsZero) {
  // n = 4 but only two command bytes arrived.
  const Bytes p = With(kRadio, {0x00, 0x01, 0x00, 0x04, 0xAA, 0xBB});
  const auto effects = Decode(MakeFrame(0xB3, 0xE2, p));
  EXPECT_EQ(TextOf(effects, Page::Level, "sensor_command"), "AA BB 00 00 ");
  EXPECT_EQ(TextOf(effects, Page::Level, "power_on_time"), "0");
  EXPECT_EQ(TextOf(effects, Page::Level, "line_speed"), "1200");
}

// The same bytes 00 01 mean 1 on the LoRa side and 256 on the NB side. Both payloads end right
// after the period, so this also covers replies cut off before the model.
TEST(ConfigReplies, PeriodByteOrderDiffersBetweenLoraAndNb) {
  const auto lora = Decode(MakeFrame(0xB3, 0xE2, With(kRadio, {0x00, 0x01})));
  EXPECT_EQ(TextOf(lora, Page::Level, "period"), "1");
  const auto nb = Decode(MakeFrame(0xB3, 0xD2, {0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x1A, 0x00, 0x01}));
  EXPECT_EQ(TextOf(nb, Page::Level, "period", kNb), "256");
  EXPECT_EQ(TextOf(nb, Page::Level, "remote_port", kNb), "6666");
}

// Builds a vibration reply: switch, collection time 5 and temperature 60 with the high byte first,
// then three 32-bit floats with the low byte first. `x` must be four bytes or the fixed y (0.5)
// and z (-1.25) shift.
Bytes VibrationPayload(std::uint8_t alarmSwitch, const Bytes& x) {
  return With(With(kRadio, {alarmSwitch, 0x00, 0x05, 0x00, 0x3C}),
              With(With(x, {0x00, 0x00, 0x00, 0x3F}), {0x00, 0x00, 0xA0, 0xBF}));
}

// Write (E1) and read (E2) replies carry the same parameters and must decode alike. Switch value 2
// reads as on, so the test is for non-zero, not for 1. The temperature is in whole degrees here,
// not tenths: 00 3C gives "60".
TEST(ConfigReplies, VibrationParametersForWriteAndReadReplies) {
  for (std::uint8_t code : {0xE1, 0xE2}) {
    const auto effects =
        Decode(MakeFrame(0xB5, code, VibrationPayload(2, {0x00, 0x00, 0xB4, 0x42})));
    const std::vector<Effect> expected = {
        effect::SettingValues{Page::Vibration,
                              kLora,
                              {{"node_address", "00012345"},
                               {"frequency", "434.00"},
                               {"breathing_time", "32ms"},
                               {"network_address", "5"},
                               {"power", "Level7"},
                               {"alarm_on", "true"},
                               {"collection_time", "5"},
                               {"temperature_alarm", "60"},
                               {"x_alarm", "90.00"},
                               {"y_alarm", "0.50"},
                               {"z_alarm", "-1.25"}}},
        effect::SetStatus{kSuccess},
    };
    EXPECT_EQ(effects, expected) << std::hex << int(code);
  }
}

TEST(ConfigReplies, VibrationAlarmByteZeroReadsOff) {
  const auto effects = Decode(MakeFrame(0xB5, 0xE2, VibrationPayload(0, {0, 0, 0, 0})));
  EXPECT_EQ(TextOf(effects, Page::Vibration, "alarm_on"), "false");
}

// Bytes are low first, so 00 00 C0 7F is 0x7FC00000, a NaN. Infinity keeps its sign while NaN
// loses it, and the largest finite float must come out in full, all 39 digits before the point,
// without being cut.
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
    EXPECT_EQ(TextOf(effects, Page::Vibration, "x_alarm"), text);
  }
}

// A reply without payload is not rejected: numbers read as zero with their usual padding and
// decimals, the breathing code 00 00 matches no entry, and the success status is still given
// exactly once.
TEST(ConfigReplies, EmptyReplyReadsEveryFieldAsZero) {
  const auto effects = Decode(MakeFrame(0xB0, 0xE2, {}));
  EXPECT_EQ(TextOf(effects, Page::Humidity, "node_address"), "00000000");
  EXPECT_EQ(TextOf(effects, Page::Humidity, "frequency"), "0.00");
  EXPECT_EQ(TextOf(effects, Page::Humidity, "breathing_time"), "");  // code 00 00
  EXPECT_EQ(TextOf(effects, Page::Humidity, "temperature_alarm"), "0");
  EXPECT_EQ(All<effect::SetStatus>(effects).size(), 1u);
}

}  // namespace
}  // namespace tarnwick::test
