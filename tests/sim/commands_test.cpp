// The simulated terminals answer the tool's commands: same frame type and code, their own
// address, the configuration they hold, only after the command's quiet gap, in one burst.
#include <gtest/gtest.h>

#include <string>

#include "link_harness.h"
#include "protocol/frame_types.h"

namespace tarnwick::sim::testing {
namespace {

using namespace frame_code;
using namespace frame_type;

// 12345 is 0x3039, most significant byte first. It is the address the replies are expected to
// carry, while the commands written out below are sent to FF FF FF FF.
const Bytes kAddress12345 = Hex("00 00 30 39");

// Each byte brings its own leading space, so the result can be appended straight to hex text:
// Zeros(2) is " 00 00".
std::string Zeros(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += " 00";
  return out;
}

// A frame is the start byte, four address bytes, type, code, length, payload, sum and end byte.
// That is 10 bytes around the payload, so a length byte of 01 means 11 bytes in all, the least
// accepted here. The presence and size checks come first because the later lines index into the
// bytes.
void ExpectReplyFrame(const std::optional<ToolMessage>& reply, std::uint8_t type,
                      std::uint8_t code) {
  ASSERT_TRUE(reply.has_value()) << "no reply";
  ASSERT_EQ(reply->route, ToolMessage::Route::Frame);
  ASSERT_GE(reply->bytes.size(), 11u);
  EXPECT_EQ(Bytes(reply->bytes.begin() + 1, reply->bytes.begin() + 5), kAddress12345);
  EXPECT_EQ(reply->bytes[5], type);
  EXPECT_EQ(reply->bytes[6], code);
  EXPECT_EQ(reply->bytes.size(), std::size_t{reply->bytes[7]} + 10) << "length byte";
}

struct ProbeCase {
  TerminalKind kind;
  const char* probe;
};

class ConnectProbe : public ::testing::TestWithParam<ProbeCase> {};

// The expected type is read from byte 5 of the probe itself, so a row needs only the kind and the
// frame.
TEST_P(ConnectProbe, GetsAVersionTextFromItsOwnAddress) {
  LinkHarness h(ConfigFor(GetParam().kind));
  const auto reply = h.Exchange(Hex(GetParam().probe));
  const std::uint8_t type = Hex(GetParam().probe)[5];
  ExpectReplyFrame(reply, type, kReadVersion);
  const Bytes text = PayloadOf(reply->bytes);
  ASSERT_FALSE(text.empty());
  for (std::uint8_t c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "printable ASCII";
}

// The probes differ only in the type byte and the sum. The sum is the low byte of all bytes before
// it, start byte included: for B0 they add up to 0x5EE, giving EE, and each step up in type raises
// it by one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConnectProbe,
    ::testing::Values(ProbeCase{TerminalKind::Th, "5E FF FF FF FF B0 E3 01 00 EE 16"},
                      ProbeCase{TerminalKind::Smoke, "5E FF FF FF FF B1 E3 01 00 EF 16"},
                      ProbeCase{TerminalKind::Angle, "5E FF FF FF FF B2 E3 01 00 F0 16"},
                      ProbeCase{TerminalKind::Level, "5E FF FF FF FF B3 E3 01 00 F1 16"},
                      ProbeCase{TerminalKind::Vibration, "5E FF FF FF FF B5 E3 01 00 F3 16"}));

// One smoke terminal holds two version texts, and each read code must fetch its own. The expected
// bytes are the ASCII codes of "RF 9.9" and "NB 8.8".
TEST(Commands, VersionTextCanBeSet) {
  SimConfig c = ConfigFor(TerminalKind::Smoke);
  c.terminal.version = "RF 9.9";
  c.terminal.nbVersion = "NB 8.8";
  LinkHarness h(c);
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kSmoke, kReadVersion))->bytes), Hex("52 46 20 39 2E 39"));
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kSmoke, kNbReadVersion))->bytes),
            Hex("4E 42 20 38 2E 38"));
}

struct WriteReadCase {
  const char* name;
  TerminalKind kind;
  const char* writeFrame;  // exactly as the tool sends it
  std::uint8_t readCode;
  // A std::string, unlike the other texts, because some rows are joined at run time with Zeros().
  std::string readPayload;  // what the read must return
};

class WriteThenRead : public ::testing::TestWithParam<WriteReadCase> {};

// Reads the configuration, writes a new one and reads again on the same harness, so the second
// read can only match if the terminal stored the write.
TEST_P(WriteThenRead, ReturnsWhatWasWritten) {
  const WriteReadCase& c = GetParam();
  LinkHarness h(ConfigFor(c.kind));
  const Bytes write = Hex(c.writeFrame);
  // Catches a typing error in a row, such as a wrong sum, which would otherwise look like a
  // terminal that does not answer.
  ASSERT_TRUE(CheckFrame(write)) << "test row is not a valid frame";
  const std::uint8_t type = write[5];

  const Bytes before = PayloadOf(h.Exchange(Command(type, c.readCode))->bytes);
  // If the terminal already held these values, one that confirmed writes without storing them
  // would pass.
  ASSERT_NE(before, Hex(c.readPayload)) << "the row must change the terminal's configuration";

  const auto confirm = h.Exchange(write);
  ExpectReplyFrame(confirm, type, write[6]);
  if (c.kind == TerminalKind::Vibration) {
    // The vibration terminal answers a write with the parameters it now holds.
    EXPECT_EQ(PayloadOf(confirm->bytes), Hex(c.readPayload));
  } else {
    EXPECT_EQ(PayloadOf(confirm->bytes), Hex("00")) << "confirmation in the no-payload form";
  }

  const auto read = h.Exchange(Command(type, c.readCode));
  ExpectReplyFrame(read, type, c.readCode);
  EXPECT_EQ(PayloadOf(read->bytes), Hex(c.readPayload));
}

// The bars only group fields for the reader, so Hex has to skip them. Writes carry 16-bit fields
// most significant byte first, but the NB reads return them reversed: port 1A 0A comes back as 0A
// 1A. A level write carries the sensor command at its own length, while the read pads it to a
// fixed area of 32 bytes: 8 bytes plus Zeros(24), or 3 plus Zeros(29). A new row needs a name that
// is unique and valid as a test name, since the last argument uses it as the suffix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteThenRead,
    ::testing::Values(
        WriteReadCase{"th_defaults", TerminalKind::Th,
                      "5E FF FF FF FF B0 E1 11 00 00 00 00 6C 80 12 0C 08 00 06 00 01 02 58 03 84 "
                      "F6 16",
                      kReadConfig, "00 00 00 00 6C 80 12 0C 08 00 06 00 01 02 58 03 84"},
        WriteReadCase{"th_negative_threshold", TerminalKind::Th,
                      "5E FF FF FF FF B0 E1 11 00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52 "
                      "C6 16",
                      kReadConfig, "00 BC 61 4E 75 80 13 09 07 05 02 00 1E FF CE 03 52"},
        WriteReadCase{"smoke_lora", TerminalKind::Smoke,
                      "5E FF FF FF FF B1 E1 0C 00 00 00 00 6C 80 12 0C 08 00 06 00 10 16",
                      kReadConfig, "00 00 00 00 6C 80 12 0C 08 00 06 00"},
        WriteReadCase{"smoke_nb_port_comes_back_lsb_first", TerminalKind::Smoke,
                      "5E FF FF FF FF B1 D1 0A 00 00 04 D2 0A 01 02 03 1A 0A F0 16", kNbReadConfig,
                      "00 00 04 D2 0A 01 02 03 0A 1A"},
        WriteReadCase{"angle", TerminalKind::Angle,
                      "5E FF FF FF FF B2 E1 0C 00 00 00 00 6C 80 12 0C 08 00 06 01 12 16",
                      kReadConfig, "00 00 00 00 6C 80 12 0C 08 00 06 01"},
        WriteReadCase{"level_lora_defaults", TerminalKind::Level,
                      "5E FF FF FF FF B3 E1 1B 00 00 00 00 6C 80 12 0C 08 00 06 00 01 00 08 01 03 "
                      "00 04 00 01 C5 CB 00 05 03 00 CB 16",
                      kReadConfig,
                      "00 00 00 00 6C 80 12 0C 08 00 06 | 00 01 | 00 | 08 | 01 03 00 04 00 01 C5 "
                      "CB" +
                          Zeros(24) + " | 00 05 | 03 | 00"},
        WriteReadCase{"level_lora_short_command", TerminalKind::Level,
                      "5E FF FF FF FF B3 E1 16 00 BC 61 4E 75 80 13 09 07 05 02 05 A0 01 03 01 02 "
                      "03 01 2C 07 02 73 16",
                      kReadConfig,
                      "00 BC 61 4E 75 80 13 09 07 05 02 | 05 A0 | 01 | 03 | 01 02 03" + Zeros(29) +
                          " | 01 2C | 07 | 02"},
        WriteReadCase{"level_nb_defaults_16_bit_fields_lsb_first", TerminalKind::Level,
                      "5E FF FF FF FF B3 D1 1A 00 00 00 00 0A 01 02 03 1A 0A 00 01 00 08 01 03 00 "
                      "04 00 01 C5 CB 00 05 03 00 D6 16",
                      kNbReadConfig,
                      "00 00 00 00 | 0A 01 02 03 | 0A 1A | 01 00 | 00 | 08 | 01 03 00 04 00 01 C5 "
                      "CB" +
                          Zeros(24) + " | 05 00 | 03 | 00"},
        WriteReadCase{"level_nb_short_command", TerminalKind::Level,
                      "5E FF FF FF FF B3 D1 15 00 00 04 D2 C0 A8 00 01 1A 0A 05 A0 01 03 01 02 03 "
                      "01 2C 07 02 3B 16",
                      kNbReadConfig,
                      "00 00 04 D2 | C0 A8 00 01 | 0A 1A | A0 05 | 01 | 03 | 01 02 03" + Zeros(29) +
                          " | 2C 01 | 07 | 02"},
        WriteReadCase{"vibration", TerminalKind::Vibration,
                      "5E FF FF FF FF B5 E1 1C 00 00 00 2A 6C 80 12 0C 07 00 00 00 00 05 00 3C 00 "
                      "00 00 3F 00 00 A0 BF 00 00 B4 42 1C 16",
                      kReadConfig,
                      "00 00 00 2A 6C 80 12 0C 07 00 00 | 00 | 00 05 | 00 3C | 00 00 00 3F | 00 00 "
                      "A0 BF | 00 00 B4 42"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConfirmCase {
  const char* name;
  TerminalKind kind;
  std::uint8_t code;
  const char* payload;      // empty: the no-payload form
  std::size_t replyLength;  // payload length of the answer
};

class Confirmations : public ::testing::TestWithParam<ConfirmCase> {};

// Checks only the header and the payload length, which is enough for commands that change no
// readable configuration. An empty payload text makes Command build the no-payload form.
TEST_P(Confirmations, AnsweredWithTheSameTypeAndCode) {
  const ConfirmCase& c = GetParam();
  LinkHarness h(ConfigFor(c.kind));
  const std::uint8_t type = FrameTypeOf(c.kind);
  const auto reply = h.Exchange(Command(type, c.code, Hex(c.payload)));
  ExpectReplyFrame(reply, type, c.code);
  EXPECT_EQ(reply->bytes[7], c.replyLength);
}

// A length of 1 is the single-byte answer; the temperature test and the NB version return data and
// are longer. The enter-upgrade rows send 12 34 and expect it to be taken, which holds only while
// the configuration asks for no other guard value.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Confirmations,
    ::testing::Values(
        ConfirmCase{"th_reboot", TerminalKind::Th, kReboot, "", 1},
        ConfirmCase{"th_enter_upgrade", TerminalKind::Th, kEnterUpgrade, "12 34", 1},
        ConfirmCase{"th_power_test", TerminalKind::Th, kPowerTest, "54 45 53 54", 1},
        ConfirmCase{"th_temperature_test", TerminalKind::Th, kTemperatureTest, "", 6},
        ConfirmCase{"smoke_nb_reboot", TerminalKind::Smoke, kNbReboot, "", 1},
        ConfirmCase{"smoke_nb_fota", TerminalKind::Smoke, kNbUpgrade, "", 1},
        ConfirmCase{"smoke_signal", TerminalKind::Smoke, kNbSignal, "", 1},
        ConfirmCase{"smoke_nb_version", TerminalKind::Smoke, kNbReadVersion, "", 20},
        ConfirmCase{"level_reset", TerminalKind::Level, kReboot, "", 1},
        ConfirmCase{"level_enter_upgrade", TerminalKind::Level, kEnterUpgrade, "12 34", 1},
        ConfirmCase{"level_nb_reset", TerminalKind::Level, kNbReboot, "", 1},
        ConfirmCase{"level_nb_enter_upgrade", TerminalKind::Level, kNbUpgrade, "", 1},
        ConfirmCase{"vibration_reset", TerminalKind::Vibration, kReboot, "", 1},
        ConfirmCase{"vibration_power_test", TerminalKind::Vibration, kPowerTest, "54 45 53 54", 1},
        ConfirmCase{"vibration_sensitivity_test", TerminalKind::Vibration, kSensitivityTest,
                    "54 45 53 54", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, TemperatureTestCarriesTheReportLayout) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  const auto reply = h.Exchange(Hex("5E FF FF FF FF B0 E8 01 00 F3 16"));
  ExpectReplyFrame(reply, kHumidity, kTemperatureTest);
  const Bytes p = PayloadOf(reply->bytes);
  ASSERT_EQ(p.size(), 6u);
  const int battery = p[0] << 8 | p[1];
  // The cast keeps the sign: FF CE becomes -50, where the plain 16-bit value would be 65486 and
  // fail the range check. Battery and humidity are never negative and need no cast.
  const int temperature = static_cast<std::int16_t>(p[2] << 8 | p[3]);
  const int humidity = p[4] << 8 | p[5];
  // The readings are checked against ranges, not exact values, and each failure prints the value
  // it found.
  EXPECT_TRUE(battery >= 25 && battery <= 42) << battery;
  EXPECT_TRUE(temperature >= -400 && temperature <= 600) << temperature;
  EXPECT_TRUE(humidity >= 0 && humidity <= 1000) << humidity;
}

// The configured 17 must come back as the single payload byte 0x11.
TEST(Commands, SignalStrengthCanBeFixed) {
  SimConfig c = ConfigFor(TerminalKind::Smoke);
  c.terminal.signal = 17;
  LinkHarness h(c);
  EXPECT_EQ(PayloadOf(h.Exchange(Hex("5E FF FF FF FF B1 D6 01 00 E2 16"))->bytes), Hex("11"));
}

// The same payload is confirmed by the temperature and level terminals in the rows above, so the
// silence here belongs to the vibration kind and not to the frame.
TEST(Commands, VibrationIgnoresEnterUpgrade) {
  LinkHarness h(ConfigFor(TerminalKind::Vibration));
  EXPECT_FALSE(h.Exchange(Command(kVibration, kEnterUpgrade, Hex("12 34"))).has_value());
}

// Drives the simulator without the harness, so that every tick is counted by the test. A tick is
// 10 ms, and the quiet time starts again with each byte that arrives.
TEST(Commands, ReplyComesAfterThirtyQuietTicksInOneBurst) {
  Simulator sim(ConfigFor(TerminalKind::Th), nullptr);
  const Bytes probe = Hex("5E FF FF FF FF B0 E3 01 00 EE 16");
  sim.OnBytes(std::span(probe).first(4));
  for (int i = 0; i < 29; ++i) sim.Tick();
  sim.OnBytes(std::span(probe).subspan(4));  // 290 ms: still the same message
  // Had the second part not restarted the count, the 29 ticks before it plus one more would
  // already end the message, and the first pass of this loop would see it.
  for (int i = 0; i < 29; ++i) {
    sim.Tick();
    ASSERT_TRUE(sim.TakeWrites().empty()) << "answered after " << i + 1 << " quiet ticks";
  }
  // The thirtieth quiet tick after the last byte ends the message, and the reply must be there on
  // this very tick.
  sim.Tick();
  const auto writes = sim.TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(CheckFrame(writes[0])) << "the whole reply in one write";
}

// The counterpart of the test above: one more quiet tick between the parts ends the message early.
// Neither the first five bytes nor the remaining six form a frame, so both are dropped.
TEST(Commands, ThirtyQuietTicksSplitACommandIntoTwoMessages) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  const Bytes probe = Hex("5E FF FF FF FF B0 E3 01 00 EE 16");
  h.ToolWrites(std::span(probe).first(5));
  h.RunTicks(30);
  h.ToolWrites(std::span(probe).subspan(5));
  EXPECT_FALSE(h.NextMessage(300).has_value());
  // NextMessage reports only what could be read as a message; the burst list also shows that no
  // stray bytes were sent.
  EXPECT_TRUE(h.bursts.empty());
}

// Both frames arrive without a pause, so the quiet gap cannot separate them and the terminal has
// to find the border within the bytes. The answers must come in the order of the commands.
TEST(Commands, TwoCommandsInOneGapAreAnsweredAsTwoMessages) {
  LinkHarness h(ConfigFor(TerminalKind::Angle));
  Bytes both = Command(kAngle, kReadVersion);
  const Bytes read = Command(kAngle, kReadConfig);
  both.insert(both.end(), read.begin(), read.end());
  h.ToolWrites(both);
  const auto first = h.NextMessage();
  const auto second = h.NextMessage();
  ExpectReplyFrame(first, kAngle, kReadVersion);
  ExpectReplyFrame(second, kAngle, kReadConfig);
}

TEST(Commands, DamagedOrForeignFramesGetNoAnswer) {
  // Apart from the first and the last row, the sums are right for the bytes shown, so each frame
  // fails for the reason beside it and not for its sum. With the length byte raised to 02, for
  // example, the sum rises from EE to EF.
  const char* frames[] = {
      "5E FF FF FF FF B0 E3 01 00 EF 16",  // sum off by one
      "5E FF FF FF FF B0 E3 01 00 EE 17",  // wrong end byte
      "5E FF FF FF FF B0 E3 02 00 EF 16",  // length byte says more than there is
      "5E FF FF FF FF B1 E3 01 00 EF 16",  // a smoke terminal's probe
      "5E FF FF FF FF B0 D3 01 00 DE 16",  // a code the terminal does not know
      "41 54 0D 0A",                       // not a frame at all
  };
  for (const char* frame : frames) {
    // A new terminal for each frame, so bytes left over from one row cannot affect the next.
    LinkHarness h(ConfigFor(TerminalKind::Th));
    EXPECT_FALSE(h.Exchange(Hex(frame), 300).has_value()) << frame;
    EXPECT_TRUE(h.bursts.empty()) << frame;
  }
}

// The payload has 12 bytes where this terminal takes 17, as in the th rows above. Command supplies
// a proper frame around it, so only the size can be the reason for refusal. The reads before and
// after show that no part of it was stored.
TEST(Commands, WriteOfTheWrongSizeIsNotTaken) {
  LinkHarness h(ConfigFor(TerminalKind::Th));
  const Bytes before = PayloadOf(h.Exchange(Command(kHumidity, kReadConfig))->bytes);
  EXPECT_FALSE(
      h.Exchange(Command(kHumidity, kWriteConfig, Hex("00 00 00 2A 6C 80 12 0C 08 00 06 01")), 300)
          .has_value());
  // The log text is part of what is tested, so rewording the simulator's message breaks this line.
  EXPECT_TRUE(h.LogHas("expected 17"));
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kHumidity, kReadConfig))->bytes), before);
}

TEST(Commands, SensorCommandLongerThanTheReplyAreaIsRefused) {
  LinkHarness h(ConfigFor(TerminalKind::Level));
  // The last byte, 0x21, announces a sensor command of 33 bytes, one more than the 32 a read has
  // room for. Exactly 33 bytes follow, then the four closing bytes, so the payload agrees with
  // itself and is refused only because the command does not fit.
  Bytes payload = Hex("00 00 00 00 6C 80 12 0C 08 00 06 00 01 00 21");
  payload.insert(payload.end(), 33, 0xAB);
  payload.insert(payload.end(), {0x00, 0x05, 0x03, 0x00});
  const Bytes before = PayloadOf(h.Exchange(Command(kLevel, kReadConfig))->bytes);
  EXPECT_FALSE(h.Exchange(Command(kLevel, kWriteConfig, payload), 300).has_value());
  EXPECT_TRUE(h.LogHas("does not fit"));
  EXPECT_EQ(PayloadOf(h.Exchange(Command(kLevel, kReadConfig))->bytes), before);
}

// Each wrong value differs from the configured one in its last byte only, so a check of just the
// first bytes would fail here. The right values are sent afterwards to the same terminal, which
// shows that a refusal does not block later commands.
TEST(Commands, GuardValuesAreCheckedWhenSet) {
  SimConfig c = ConfigFor(TerminalKind::Th);
  c.terminal.upgradeGuard = Hex("A5 5A");
  c.terminal.testGuard = Hex("54 45 53 54");  // "TEST"
  LinkHarness h(c);
  EXPECT_FALSE(h.Exchange(Command(kHumidity, kEnterUpgrade, Hex("A5 5B")), 300).has_value());
  EXPECT_FALSE(h.Exchange(Command(kHumidity, kPowerTest, Hex("54 45 53 55")), 300).has_value());
  EXPECT_TRUE(h.LogHas("wrong guard value"));
  ExpectReplyFrame(h.Exchange(Command(kHumidity, kEnterUpgrade, Hex("A5 5A"))), kHumidity,
                   kEnterUpgrade);
  ExpectReplyFrame(h.Exchange(Command(kHumidity, kPowerTest, Hex("54 45 53 54"))), kHumidity,
                   kPowerTest);
}

// Uses an address with the top bit set, one below the FF FF FF FF that commands are sent to, so a
// terminal that merely echoed the command's address would be caught. The bytes are compared
// directly because ExpectReplyFrame accepts only address 12345.
TEST(Commands, AddressIsConfigurable) {
  SimConfig c = ConfigFor(TerminalKind::Angle);
  c.terminal.address = 0xFFFFFFFE;
  LinkHarness h(c);
  const auto reply = h.Exchange(Command(kAngle, kReadVersion));
  ASSERT_TRUE(reply);
  EXPECT_EQ(Bytes(reply->bytes.begin() + 1, reply->bytes.begin() + 5), Hex("FF FF FF FE"));
}

}  // namespace
}  // namespace tarnwick::sim::testing
