// Encode a page's controls, let the terminal echo them as its configuration reply, decode:
// the controls must come back as they were (the frequency within the two-decimal cut).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "decode/decoder.h"
#include "kind/kind_table.h"
#include "protocol/angle_payload.h"
#include "protocol/field_schema.h"
#include "protocol/humidity_payload.h"
#include "protocol/radio_block.h"
#include "protocol/smoke_payload.h"
#include "protocol/vibration_payload.h"
#include "test_frame.h"

namespace tarnwick {
namespace {

// What the controls of one page show after the read-back's values are applied.
struct Shown {
  std::map<std::string, std::string, std::less<>> text;
  std::map<std::string, int, std::less<>> combo;  // the entry index, -1 for none
  std::map<std::string, bool, std::less<>> checked;
};

Shown Apply(Page page, const std::vector<Effect>& effects) {
  Shown s;
  const KindInfo* kind = FindKindByPage(page);
  for (const auto& v : test::All<effect::SettingValues>(effects)) {
    if (v.page != page || !kind) continue;
    for (const auto& [key, value] : v.values) {
      const SettingField* field = FindField(kind->kind, v.side, key);
      if (!field) continue;
      if (field->type == FieldType::Combo) {
        const auto it = std::find(field->entries.begin(), field->entries.end(), value);
        s.combo[key] = it == field->entries.end() ? -1 : int(it - field->entries.begin());
      } else if (field->type == FieldType::Switch) {
        s.checked[key] = value == kSwitchOn;
      } else {
        s.text[key] = value;
      }
    }
  }
  return s;
}

Shown EchoAsReply(Page page, std::uint8_t type, std::uint8_t code,
                  const EncodeResult<Payload>& encoded) {
  const Payload* payload = ValueOf(encoded);
  EXPECT_NE(payload, nullptr);
  if (!payload) return {};
  const test::Bytes frame = test::MakeFrame(type, code, *payload);
  const auto header = CheckFrame(frame);
  EXPECT_TRUE(header);
  return Apply(page, DecodeFrame(frame, *header, test::Context(page)));
}

class RoundTrip : public testing::Test {
 protected:
  std::mt19937 rng{20261215};
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  RadioControls RandomRadio() {
    RadioControls r;
    char freq[32];
    std::snprintf(freq, sizeof freq, "%d.%02d", Uniform(137, 1020), Uniform(0, 99));
    r.frequency = freq;
    r.breathingEntry = Uniform(0, 5);
    r.nodeAddress = std::to_string(Uniform(INT32_MIN, INT32_MAX));
    r.networkAddress = std::to_string(Uniform(0, 255));
    r.powerEntry = Uniform(0, 6);
    return r;
  }

  void ExpectRadio(const RadioControls& in, const Shown& out, bool hasPower = true) {
    EXPECT_EQ(TextToInt(out.text.at("node_address")), TextToInt(in.nodeAddress));
    EXPECT_NEAR(TextToDouble(out.text.at("frequency")), TextToDouble(in.frequency), 0.0101)
        << in.frequency;
    EXPECT_EQ(out.combo.at("breathing_time"), in.breathingEntry);
    EXPECT_EQ(out.text.at("network_address"), in.networkAddress);
    if (hasPower) {
      EXPECT_EQ(out.combo.at("power"), in.powerEntry);
    }
  }
};

TEST_F(RoundTrip, Humidity) {
  for (int i = 0; i < 500; ++i) {
    HumidityControls c;
    c.radio = RandomRadio();
    c.collectionTime = std::to_string(Uniform(0, 65535));
    c.temperatureAlarm = std::to_string(Uniform(-3276, 3276));
    c.humidityAlarm = std::to_string(Uniform(0, 100));
    const Shown s = EchoAsReply(Page::Humidity, 0xB0, 0xE2, EncodeHumidityWrite(c));
    ExpectRadio(c.radio, s);
    EXPECT_EQ(s.text.at("collection_time"), c.collectionTime);
    EXPECT_EQ(s.text.at("temperature_alarm"), c.temperatureAlarm);
    EXPECT_EQ(s.text.at("humidity_alarm"), c.humidityAlarm);
  }
}

TEST_F(RoundTrip, SmokeLora) {
  for (int i = 0; i < 300; ++i) {
    SmokeLoraControls c;
    c.radio = RandomRadio();
    c.collectionFrequencyEntry = Uniform(0, 2);
    const Shown s = EchoAsReply(Page::Smoke, 0xB1, 0xE2, EncodeSmokeLoraWrite(c));
    ExpectRadio(c.radio, s);
    EXPECT_EQ(s.combo.at("collection_frequency"), c.collectionFrequencyEntry);
  }
}

TEST_F(RoundTrip, Angle) {
  for (int i = 0; i < 300; ++i) {
    const RadioControls r = RandomRadio();
    AngleControls c{r.frequency, r.breathingEntry, r.nodeAddress, r.networkAddress,
                    std::to_string(Uniform(0, 179))};
    const Shown s = EchoAsReply(Page::Angle, 0xB2, 0xE2, EncodeAngleWrite(c));
    ExpectRadio(r, s, /*hasPower=*/false);
    EXPECT_EQ(s.text.at("angle_deviation"), c.deviation);
    EXPECT_FALSE(s.combo.contains("power"));
  }
}

TEST_F(RoundTrip, VibrationBothReplyCodes) {
  for (std::uint8_t code : {0xE1, 0xE2}) {
    for (int i = 0; i < 300; ++i) {
      VibrationControls c;
      c.radio = RandomRadio();
      c.alarmOn = Uniform(0, 1) == 1;
      c.collectionTime = std::to_string(Uniform(0, 65535));
      c.temperatureAlarm = std::to_string(Uniform(0, 65535));
      char axis[3][32];
      for (auto& a : axis) std::snprintf(a, sizeof a, "%.2f", Uniform(-99999, 99999) / 100.0);
      c.xAlarm = axis[0];
      c.yAlarm = axis[1];
      c.zAlarm = axis[2];
      const Shown s = EchoAsReply(Page::Vibration, 0xB5, code, EncodeVibrationWrite(c));
      ExpectRadio(c.radio, s);
      EXPECT_EQ(s.checked.at("alarm_on"), c.alarmOn);
      EXPECT_EQ(s.text.at("collection_time"), c.collectionTime);
      EXPECT_EQ(s.text.at("temperature_alarm"), c.temperatureAlarm);
      // Two decimals survive a single-precision trip for values of this size.
      EXPECT_EQ(s.text.at("x_alarm"), c.xAlarm);
      EXPECT_EQ(s.text.at("y_alarm"), c.yAlarm);
      EXPECT_EQ(s.text.at("z_alarm"), c.zAlarm);
    }
  }
}

// The other way round: what a read-back puts into the controls passes the write's checks and
// writes the bytes the terminal holds, also for the texts the read-back alone produces
// ("470.50", "-2147483648", "-10", "-001", "nan").
Payload Hex(const char* hex) {
  Payload out;
  unsigned v = 0;
  for (const char* p = hex; std::sscanf(p, "%2x", &v) == 1; p += 3) {
    out.push_back(static_cast<std::uint8_t>(v));
    if (p[2] == '\0') break;
  }
  return out;
}

Shown Decoded(Page page, std::uint8_t type, std::uint8_t code, const Payload& reply) {
  return EchoAsReply(page, type, code, EncodeResult<Payload>(reply));
}

RadioControls RadioShown(const Shown& s, bool hasPower = true) {
  return {s.text.at("frequency"), s.combo.at("breathing_time"), s.text.at("node_address"),
          s.text.at("network_address"), hasPower ? s.combo.at("power") : 6};
}

TEST(ReadThenWrite, HumiditySameBytes) {
  for (const char* reply : {"80 00 00 00 75 A0 13 0C 08 FF 06 FF FF FF 9C 03 E8",
                            "FF FF FF FF 6C 80 12 07 07 00 00 00 00 80 08 00 00",
                            "7F FF FF FF 75 A0 13 0C 07 05 03 00 1E 7F F8 03 52"}) {
    const Payload bytes = Hex(reply);
    const Shown s = Decoded(Page::Humidity, 0xB0, 0xE2, bytes);
    HumidityControls c;
    c.radio = RadioShown(s);
    c.collectionTime = s.text.at("collection_time");
    c.temperatureAlarm = s.text.at("temperature_alarm");
    c.humidityAlarm = s.text.at("humidity_alarm");
    const auto again = EncodeHumidityWrite(c);
    ASSERT_TRUE(again.ok()) << reply << ": " << again.error().field << again.error().message.Text();
    EXPECT_EQ(again.value(), bytes) << reply;
  }
}

TEST(ReadThenWrite, HumidityMinusZeroPasses) {
  // FF FF is -0.1 degrees; the read-back shows "-0", which writes 0.
  const Shown s = Decoded(Page::Humidity, 0xB0, 0xE2,
                          Hex("00 00 00 00 6C 80 12 0C 08 00 06 00 01 FF FF 03 84"));
  ASSERT_EQ(s.text.at("temperature_alarm"), "-0");
  HumidityControls c;
  c.temperatureAlarm = "-0";
  EXPECT_TRUE(EncodeHumidityWrite(c).ok());
}

TEST(ReadThenWrite, SmokeNbSameValues) {
  // The NB side sends the port least significant byte first; the write sends it the other way.
  const Shown s = Decoded(Page::Smoke, 0xB1, 0xD2, Hex("FF FF FF FF C0 A8 00 01 0A 1A"));
  ASSERT_EQ(s.text.at("device_address"), "-001");
  SmokeNbControls c;
  c.deviceAddress = s.text.at("device_address");
  c.server = {"192", "168", "0", "1"};
  c.remotePort = s.text.at("remote_port");
  const auto again = EncodeSmokeNbWrite(c);
  ASSERT_TRUE(again.ok()) << again.error().message.Text();
  EXPECT_EQ(again.value(), Hex("FF FF FF FF C0 A8 00 01 1A 0A"));
}

TEST(ReadThenWrite, AngleSameBytes) {
  for (const char* reply :
       {"00 BC 61 4E 75 A0 13 09 07 05 06 00", "00 00 00 2A 6C 80 12 0C 08 FF 06 B3"}) {
    const Payload bytes = Hex(reply);
    const Shown s = Decoded(Page::Angle, 0xB2, 0xE2, bytes);
    const RadioControls r = RadioShown(s, false);
    const AngleControls c{r.frequency, r.breathingEntry, r.nodeAddress, r.networkAddress,
                          s.text.at("angle_deviation")};
    const auto again = EncodeAngleWrite(c);
    ASSERT_TRUE(again.ok()) << reply << ": " << again.error().field << again.error().message.Text();
    EXPECT_EQ(again.value(), bytes) << reply;
  }
}

TEST(ReadThenWrite, VibrationSameBytes) {
  const Payload bytes =
      Hex("FF FF FF FF 75 A0 13 0C 08 FF 06 01 FF FF FF FB 00 00 C0 7F 00 00 80 FF FF FF 7F 7F");
  const Shown s = Decoded(Page::Vibration, 0xB5, 0xE2, bytes);
  VibrationControls c;
  c.radio = RadioShown(s);
  c.alarmOn = s.checked.at("alarm_on");
  c.collectionTime = s.text.at("collection_time");
  c.temperatureAlarm = s.text.at("temperature_alarm");
  c.xAlarm = s.text.at("x_alarm");
  c.yAlarm = s.text.at("y_alarm");
  c.zAlarm = s.text.at("z_alarm");
  const auto again = EncodeVibrationWrite(c);
  ASSERT_TRUE(again.ok()) << again.error().field << again.error().message.Text();
  EXPECT_EQ(again.value(), bytes);
}

}  // namespace
}  // namespace tarnwick
