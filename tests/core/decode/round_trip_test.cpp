// Encode a page's values, let the terminal echo them as its configuration reply, decode: the
// values must come back as they were (the frequency within the two-decimal cut).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "decode/decoder.h"
#include "kind/kind_table.h"
#include "protocol/combo_entries.h"
#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"
#include "test_frame.h"

namespace tarnwick {
namespace {

namespace combo = combo_entries;

// What the widgets of one page show after the read-back's values are applied, by key: an edit's
// text, a combo's entry text ("" for none), kSwitchOn or kSwitchOff.
using Shown = FieldValues;

// Replays the read-back as the widgets would take it. Only values for this page count, and only
// keys that FindField knows for the page's kind on the effect's side. Both sides share one map, so
// a later effect overwrites an earlier one with the same key. A page without a kind gives an empty
// map.
Shown Apply(Page page, const std::vector<Effect>& effects) {
  Shown s;
  const KindInfo* kind = FindKindByPage(page);
  for (const auto& v : test::All<effect::SettingValues>(effects)) {
    if (v.page != page || !kind) continue;
    for (const auto& [key, value] : v.values) {
      if (FindField(kind->kind, v.side, key)) s[key] = value;
    }
  }
  return s;
}

// Wraps the encoded payload in a frame of the given type and code, checks the frame, decodes it
// with this page visible and applies the effects. A failed encode returns an empty map after
// recording the failure. EXPECT is used since ASSERT needs a function that returns void.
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

EncodeResult<Payload> Write(TerminalKind kind, const FieldValues& values,
                            RadioSide side = RadioSide::Lora) {
  return EncodeSide(kind, side, values);
}

// Source of random inputs and the shared radio comparison. Each test gets a fresh fixture and so
// starts again at the same seed, which makes a failure repeatable.
class RoundTrip : public testing::Test {
 protected:
  std::mt19937 rng{20261215};
  // Both ends are included, so lo must not exceed hi.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  template <class Entries>
  std::string AnyEntry(const Entries& entries) {
    // The minus one keeps the inclusive upper end on the last entry; an empty table would break
    // the range.
    return std::string(entries[static_cast<std::size_t>(Uniform(0, int(entries.size()) - 1))]);
  }

  // The radio block's values, the power among them where the page has it.
  FieldValues RandomRadio(bool hasPower = true) {
    FieldValues r;
    char freq[32];
    // Built from two integers so that the input text is exact. The padding matters: 470 and 5 must
    // give "470.05", not "470.5".
    std::snprintf(freq, sizeof freq, "%d.%02d", Uniform(137, 1020), Uniform(0, 99));
    r["frequency"] = freq;
    r["breathing_time"] = AnyEntry(combo::kBreathingTime);
    // The whole signed 32-bit range, negative addresses included.
    r["node_address"] = std::to_string(Uniform(INT32_MIN, INT32_MAX));
    r["network_address"] = std::to_string(Uniform(0, 255));
    if (hasPower) r["power"] = AnyEntry(combo::kPower);
    return r;
  }

  // Looks each key up with at(), which throws and so fails the test when the read-back left a
  // value out.
  void ExpectRadio(const FieldValues& in, const Shown& out, bool hasPower = true) {
    // Compared as numbers because the shown text can be padded: an address of -1 can come back as
    // "-001".
    EXPECT_EQ(TextToInt(out.at("node_address")), TextToInt(in.at("node_address")));
    // Lets the frequency lose one hundredth and a little floating-point error: "470.05" may return
    // as "470.04", but "470.03" fails.
    EXPECT_NEAR(TextToDouble(out.at("frequency")), TextToDouble(in.at("frequency")), 0.0101)
        << in.at("frequency");
    EXPECT_EQ(out.at("breathing_time"), in.at("breathing_time"));
    EXPECT_EQ(out.at("network_address"), in.at("network_address"));
    if (hasPower) {
      EXPECT_EQ(out.at("power"), in.at("power"));
    }
  }
};

TEST_F(RoundTrip, Humidity) {
  for (int i = 0; i < 500; ++i) {
    FieldValues c = RandomRadio();
    c["collection_time"] = std::to_string(Uniform(0, 65535));
    // The reply holds tenths in a signed 16-bit value, so 3276 degrees become 32760 and still fit,
    // while 3277 would need 32770, past the limit of 32767.
    c["temperature_alarm"] = std::to_string(Uniform(-3276, 3276));
    c["humidity_alarm"] = std::to_string(Uniform(0, 100));
    const Shown s = EchoAsReply(Page::Humidity, 0xB0, 0xE2, Write(TerminalKind::Th, c));
    ExpectRadio(c, s);
    EXPECT_EQ(s.at("collection_time"), c.at("collection_time"));
    EXPECT_EQ(s.at("temperature_alarm"), c.at("temperature_alarm"));
    EXPECT_EQ(s.at("humidity_alarm"), c.at("humidity_alarm"));
  }
}

TEST_F(RoundTrip, SmokeLora) {
  for (int i = 0; i < 300; ++i) {
    FieldValues c = RandomRadio();
    c["collection_frequency"] = AnyEntry(combo::kCollectionFrequency);
    const Shown s = EchoAsReply(Page::Smoke, 0xB1, 0xE2, Write(TerminalKind::Smoke, c));
    ExpectRadio(c, s);
    EXPECT_EQ(s.at("collection_frequency"), c.at("collection_frequency"));
  }
}

// The angle page has no power setting: it is left out of the input, and the read-back must not
// invent one.
TEST_F(RoundTrip, Angle) {
  for (int i = 0; i < 300; ++i) {
    FieldValues c = RandomRadio(/*hasPower=*/false);
    c["angle_deviation"] = std::to_string(Uniform(0, 179));
    const Shown s = EchoAsReply(Page::Angle, 0xB2, 0xE2, Write(TerminalKind::Angle, c));
    ExpectRadio(c, s, /*hasPower=*/false);
    EXPECT_EQ(s.at("angle_deviation"), c.at("angle_deviation"));
    EXPECT_FALSE(s.contains("power"));
  }
}

TEST_F(RoundTrip, VibrationBothReplyCodes) {
  // Both codes must be decoded to the same settings from the same payload layout.
  for (std::uint8_t code : {0xE1, 0xE2}) {
    for (int i = 0; i < 300; ++i) {
      FieldValues c = RandomRadio();
      c["alarm_on"] = Uniform(0, 1) == 1 ? kSwitchOn : kSwitchOff;
      c["collection_time"] = std::to_string(Uniform(0, 65535));
      c["temperature_alarm"] = std::to_string(Uniform(0, 65535));
      for (const char* key : {"x_alarm", "y_alarm", "z_alarm"}) {
        char axis[32];
        // Hundredths from -999.99 to 999.99. Dividing an integer means zero is plain 0.0, so the
        // input is never "-0.00".
        std::snprintf(axis, sizeof axis, "%.2f", Uniform(-99999, 99999) / 100.0);
        c[key] = axis;
      }
      const Shown s = EchoAsReply(Page::Vibration, 0xB5, code, Write(TerminalKind::Vibration, c));
      ExpectRadio(c, s);
      EXPECT_EQ(s.at("alarm_on"), c.at("alarm_on"));
      EXPECT_EQ(s.at("collection_time"), c.at("collection_time"));
      EXPECT_EQ(s.at("temperature_alarm"), c.at("temperature_alarm"));
      // Two decimals survive a single-precision trip for values of this size.
      EXPECT_EQ(s.at("x_alarm"), c.at("x_alarm"));
      EXPECT_EQ(s.at("y_alarm"), c.at("y_alarm"));
      EXPECT_EQ(s.at("z_alarm"), c.at("z_alarm"));
    }
  }
}

// The other way round: what a read-back puts into the widgets passes the write's checks and
// writes the bytes the terminal holds, also for the texts the read-back alone produces
// ("470.50", "-2147483648", "-10", "-001", "nan").
Payload Hex(const char* hex) {
  Payload out;
  unsigned v = 0;
  // Each step covers two digits and the blank after them. An empty string ends the loop at once,
  // with an empty payload.
  for (const char* p = hex; std::sscanf(p, "%2x", &v) == 1; p += 3) {
    out.push_back(static_cast<std::uint8_t>(v));
    // After the last pair the next step would land beyond the terminator, so the loop must stop
    // here.
    if (p[2] == '\0') break;
  }
  return out;
}

// Passes raw reply bytes off as a successful encode, so that fixed replies take the same path as
// the random ones.
Shown Decoded(Page page, std::uint8_t type, std::uint8_t code, const Payload& reply) {
  return EchoAsReply(page, type, code, EncodeResult<Payload>(reply));
}

// The alarm bytes hold whole degrees, since the read-back cuts tenths: FF 9C is -100 tenths, shows
// "-10" and writes FF 9C again. 80 08 and 7F F8 are -3276 and 3276 degrees, the ends of the range.
TEST(ReadThenWrite, HumiditySameBytes) {
  for (const char* reply : {"80 00 00 00 75 A0 13 0C 08 FF 06 FF FF FF 9C 03 E8",
                            "FF FF FF FF 6C 80 12 07 07 00 00 00 00 80 08 00 00",
                            "7F FF FF FF 75 A0 13 0C 07 05 03 00 1E 7F F8 03 52"}) {
    const Payload bytes = Hex(reply);
    const Shown s = Decoded(Page::Humidity, 0xB0, 0xE2, bytes);
    // Nothing but the shown values goes into the write, so the read-back has to supply whatever
    // the write requires.
    const auto again = Write(TerminalKind::Th, s);
    ASSERT_TRUE(again.ok()) << reply << ": " << again.error().field << again.error().message.Text();
    EXPECT_EQ(again.value(), bytes) << reply;
  }
}

TEST(ReadThenWrite, HumidityMinusZeroPasses) {
  // FF FF is -0.1 degrees; the read-back shows "-0", which writes 0.
  const Shown s = Decoded(Page::Humidity, 0xB0, 0xE2,
                          Hex("00 00 00 00 6C 80 12 0C 08 00 06 00 01 FF FF 03 84"));
  ASSERT_EQ(s.at("temperature_alarm"), "-0");
  // The other values are defaults, so a refusal here can be laid to "-0".
  FieldValues c = DefaultSection(TerminalKind::Th, RadioSide::Lora);
  c["temperature_alarm"] = "-0";
  EXPECT_TRUE(Write(TerminalKind::Th, c).ok());
}

TEST(ReadThenWrite, SmokeNbSameValues) {
  // The NB side sends the port least significant byte first; the write sends it the other way.
  const Shown s = Decoded(Page::Smoke, 0xB1, 0xD2, Hex("FF FF FF FF C0 A8 00 01 0A 1A"));
  ASSERT_EQ(s.at("device_address"), "-001");
  FieldValues c = DefaultSection(TerminalKind::Smoke, RadioSide::Nb);
  // The padded text has to be accepted as -1 and give FF FF FF FF again.
  c["device_address"] = s.at("device_address");
  c["server_address"] = "192.168.0.1";
  c["remote_port"] = s.at("remote_port");
  const auto again = Write(TerminalKind::Smoke, c, RadioSide::Nb);
  ASSERT_TRUE(again.ok()) << again.error().message.Text();
  EXPECT_EQ(again.value(), Hex("FF FF FF FF C0 A8 00 01 1A 0A"));
}

// The replies end in 00 and B3, that is 0 and 179, the ends of the range the random angle test
// draws from.
TEST(ReadThenWrite, AngleSameBytes) {
  for (const char* reply :
       {"00 BC 61 4E 75 A0 13 09 07 05 06 00", "00 00 00 2A 6C 80 12 0C 08 FF 06 B3"}) {
    const Payload bytes = Hex(reply);
    const Shown s = Decoded(Page::Angle, 0xB2, 0xE2, bytes);
    const auto again = Write(TerminalKind::Angle, s);
    ASSERT_TRUE(again.ok()) << reply << ": " << again.error().field << again.error().message.Text();
    EXPECT_EQ(again.value(), bytes) << reply;
  }
}

// The last twelve bytes are three single-precision values, least significant byte first: a quiet
// NaN, minus infinity and the largest finite value. Their texts must pass the write's checks and
// give the same bits.
TEST(ReadThenWrite, VibrationSameBytes) {
  const Payload bytes =
      Hex("FF FF FF FF 75 A0 13 0C 08 FF 06 01 FF FF FF FB 00 00 C0 7F 00 00 80 FF FF FF 7F 7F");
  const Shown s = Decoded(Page::Vibration, 0xB5, 0xE2, bytes);
  const auto again = Write(TerminalKind::Vibration, s);
  ASSERT_TRUE(again.ok()) << again.error().field << again.error().message.Text();
  EXPECT_EQ(again.value(), bytes);
}

}  // namespace
}  // namespace tarnwick
