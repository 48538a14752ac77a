// Encode a page's controls, let the terminal echo them as its configuration reply, decode:
// the controls must come back as they were (the frequency within the two-decimal cut).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "decode/decoder.h"
#include "protocol/angle_payload.h"
#include "protocol/control_ids.h"
#include "protocol/humidity_payload.h"
#include "protocol/radio_block.h"
#include "protocol/smoke_payload.h"
#include "protocol/vibration_payload.h"
#include "test_frame.h"

namespace tarnwick {
namespace {

// What the controls of one page show after the effects are applied.
struct Shown {
  std::map<int, std::string> text;
  std::map<int, int> combo;
  std::map<int, bool> checked;
};

Shown Apply(Page page, const std::vector<Effect>& effects) {
  Shown s;
  for (const Effect& e : effects) {
    if (auto* t = std::get_if<effect::SetText>(&e); t && t->page == page)
      s.text[t->control] = t->text;
    if (auto* c = std::get_if<effect::SelectCombo>(&e); c && c->page == page)
      s.combo[c->control] = c->index;
    if (auto* k = std::get_if<effect::SetCheck>(&e); k && k->page == page)
      s.checked[k->control] = k->checked;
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
    EXPECT_EQ(TextToInt(out.text.at(radio_ids::kNodeAddress)), TextToInt(in.nodeAddress));
    EXPECT_NEAR(TextToDouble(out.text.at(radio_ids::kFrequency)), TextToDouble(in.frequency),
                0.0101)
        << in.frequency;
    EXPECT_EQ(out.combo.at(radio_ids::kBreathingTime), in.breathingEntry);
    EXPECT_EQ(out.text.at(radio_ids::kNetworkAddress), in.networkAddress);
    if (hasPower) {
      EXPECT_EQ(out.combo.at(radio_ids::kPower), in.powerEntry);
    }
  }
};

TEST_F(RoundTrip, Humidity) {
  for (int i = 0; i < 500; ++i) {
    HumidityControls c;
    c.radio = RandomRadio();
    c.collectionTime = std::to_string(Uniform(0, 65535));
    c.temperatureAlarm = std::to_string(Uniform(-3276, 3276));
    c.humidityAlarm = std::to_string(Uniform(0, 6553));
    const Shown s = EchoAsReply(Page::Humidity, 0xB0, 0xE2, EncodeHumidityWrite(c));
    ExpectRadio(c.radio, s);
    EXPECT_EQ(s.text.at(humidity_ids::kCollectionTime), c.collectionTime);
    EXPECT_EQ(s.text.at(humidity_ids::kTemperatureAlarm), c.temperatureAlarm);
    EXPECT_EQ(s.text.at(humidity_ids::kHumidityAlarm), c.humidityAlarm);
  }
}

TEST_F(RoundTrip, SmokeLora) {
  for (int i = 0; i < 300; ++i) {
    SmokeLoraControls c;
    c.radio = RandomRadio();
    c.collectionFrequencyEntry = Uniform(0, 2);
    const Shown s = EchoAsReply(Page::Smoke, 0xB1, 0xE2, EncodeSmokeLoraWrite(c));
    ExpectRadio(c.radio, s);
    EXPECT_EQ(s.combo.at(smoke_ids::kCollectionFrequency), c.collectionFrequencyEntry);
  }
}

TEST_F(RoundTrip, Angle) {
  for (int i = 0; i < 300; ++i) {
    const RadioControls r = RandomRadio();
    AngleControls c{r.frequency, r.breathingEntry, r.nodeAddress, r.networkAddress,
                    std::to_string(Uniform(0, 179))};
    const Shown s = EchoAsReply(Page::Angle, 0xB2, 0xE2, EncodeAngleWrite(c));
    ExpectRadio(r, s, /*hasPower=*/false);
    EXPECT_EQ(s.text.at(angle_ids::kAngleDeviation), c.deviation);
    EXPECT_FALSE(s.combo.contains(radio_ids::kPower));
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
      EXPECT_EQ(s.checked.at(vibration_ids::kAlarmOn), c.alarmOn);
      EXPECT_EQ(s.checked.at(vibration_ids::kAlarmOff), !c.alarmOn);
      EXPECT_EQ(s.text.at(vibration_ids::kCollectionTime), c.collectionTime);
      EXPECT_EQ(s.text.at(vibration_ids::kTemperatureAlarm), c.temperatureAlarm);
      // Two decimals survive a single-precision trip for values of this size.
      EXPECT_EQ(s.text.at(vibration_ids::kXAlarm), c.xAlarm);
      EXPECT_EQ(s.text.at(vibration_ids::kYAlarm), c.yAlarm);
      EXPECT_EQ(s.text.at(vibration_ids::kZAlarm), c.zAlarm);
    }
  }
}

}  // namespace
}  // namespace tarnwick
