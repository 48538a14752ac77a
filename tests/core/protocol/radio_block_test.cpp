// Radio parameter block: address text, encode and decode.
#include "protocol/radio_block.h"
#include "core/protocol/encode_test_support.h"
#include "protocol/combo_entries.h"
#include "protocol/side_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

using testing::Bytes;

RadioBlock Block(std::string_view hex) {
  const std::vector<std::uint8_t> bytes = Bytes(hex);
  RadioBlock out{};
  EXPECT_EQ(bytes.size(), out.size()) << hex;
  for (std::size_t i = 0; i < out.size() && i < bytes.size(); ++i) out[i] = bytes[i];
  return out;
}

// A page's radio values, the combos by entry index (one outside the list selects none); the
// other settings as the temperature/humidity page opens with them.
FieldValues Radio(std::string frequency, int breathing, std::string node, std::string network,
                  int power) {
  FieldValues v = testing::ValuesWith(TerminalKind::Th, RadioSide::Lora);
  v["frequency"] = std::move(frequency);
  v["breathing_time"] = testing::EntryText(combo_entries::kBreathingTime, breathing);
  v["node_address"] = std::move(node);
  v["network_address"] = std::move(network);
  v["power"] = testing::EntryText(combo_entries::kPower, power);
  return v;
}

FieldValues Defaults() {
  return testing::ValuesWith(TerminalKind::Th, RadioSide::Lora);
}

// The write's result; the radio block is its first 11 bytes.
EncodeResult<Payload> EncodeRadioBlock(const FieldValues& values) {
  return EncodeSide(TerminalKind::Th, RadioSide::Lora, values);
}

RadioBlock Encode(const FieldValues& values) {
  auto r = EncodeRadioBlock(values);
  if (const EncodeError* e = ErrorOf(r)) {
    ADD_FAILURE() << "unexpected error: " << e->field << " " << e->message.Text();
    return {};
  }
  RadioBlock out{};
  std::copy_n(r.value().begin(), out.size(), out.begin());
  return out;
}

FieldValues WithFrequency(std::string f) {
  FieldValues c = Defaults();
  c["frequency"] = std::move(f);
  return c;
}

TEST(FormatAddress8, Table) {
  EXPECT_EQ(FormatAddress8(0), "00000000");
  EXPECT_EQ(FormatAddress8(42), "00000042");
  EXPECT_EQ(FormatAddress8(124), "00000124");
  EXPECT_EQ(FormatAddress8(-1), "-0000001");
  EXPECT_EQ(FormatAddress8(12345678), "12345678");
  EXPECT_EQ(FormatAddress8(123456789), "123456789");
  EXPECT_EQ(FormatAddress8(INT32_MAX), "2147483647");
  EXPECT_EQ(FormatAddress8(INT32_MIN), "-2147483648");
}

// ---- encode ----

TEST(EncodeRadioBlock, Defaults) {
  EXPECT_EQ(Encode(Defaults()), Block("00 00 00 00 6C 80 12 0C 08 00 06"));
}

TEST(EncodeRadioBlock, WorkedExampleRow) {
  // Node address 12345678, frequency 470, "8ms", network address 5, "Level3".
  EXPECT_EQ(Encode(Radio("470", 2, "12345678", "5", 2)), Block("00 BC 61 4E 75 80 13 09 07 05 02"));
}

TEST(EncodeRadioBlock, NodeAddress) {
  struct Row {
    const char* text;
    const char* bytes;
  };
  const Row rows[] = {
      {"12345", "00 00 30 39"},    {"12345678", "00 BC 61 4E"}, {"2147483647", "7F FF FF FF"},
      {"-0000001", "FF FF FF FF"}, {"00000042", "00 00 00 2A"}, {"-2147483648", "80 00 00 00"},
      {" 7 ", "00 00 00 07"},
  };
  for (const Row& r : rows) {
    FieldValues c = Defaults();
    c["node_address"] = r.text;
    const RadioBlock b = Encode(c);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 4), Bytes(r.bytes)) << r.text;
  }
}

TEST(EncodeRadioBlock, NetworkAddress) {
  struct Row {
    const char* text;
    std::uint8_t byte;
  };
  const Row rows[] = {{"00", 0x00}, {"5", 0x05}, {"255", 0xFF}, {"0255", 0xFF}};
  for (const Row& r : rows) {
    FieldValues c = Defaults();
    c["network_address"] = r.text;
    EXPECT_EQ(Encode(c)[9], r.byte) << r.text;
  }
}

TEST(EncodeRadioBlock, Frequency) {
  struct Row {
    const char* text;
    std::uint8_t b4, b5, b6;
  };
  const Row rows[] = {
      {"434", 0x6C, 0x80, 0x12},   {"434.00", 0x6C, 0x80, 0x12}, {"470", 0x75, 0x80, 0x13},
      {"470.5", 0x75, 0xA0, 0x13}, {"470.50", 0x75, 0xA0, 0x13}, {"433.92", 0x6C, 0x7A, 0xF3},
      {"0", 0x00, 0x00, 0x00},     {"470.", 0x75, 0x80, 0x13},   {"1023.99", 0xFF, 0xFF, 0x87},
  };
  for (const Row& r : rows) {
    const RadioBlock b = Encode(WithFrequency(r.text));
    EXPECT_EQ(b[4], r.b4) << r.text;
    EXPECT_EQ(b[5], r.b5) << r.text;
    EXPECT_EQ(b[6], r.b6) << r.text;
  }
}

TEST(EncodeFrequencyRegister, Values) {
  EXPECT_EQ(std::get<std::int32_t>(EncodeFrequencyRegister("434")), 7110674);
  EXPECT_EQ(std::get<std::int32_t>(EncodeFrequencyRegister("470.5")), 7708691);
  // The register's 24 bits end just below 1023.9974 MHz (16777216 * 61.035 Hz).
  EXPECT_EQ(std::get<std::int32_t>(EncodeFrequencyRegister("1023.997")), 16777209);
  EXPECT_TRUE(IsError(EncodeFrequencyRegister("1023.998")));
  EXPECT_EQ(std::get<std::int32_t>(EncodeFrequencyRegister("-0")), 0);
}

// Mend: a frequency whose register value does not fit its 24 bits, a negative one, an empty
// text and one that is not a decimal number are refused instead of sent as some other value.
TEST(EncodeRadioBlock, FrequencyRefusals) {
  for (const char* text : {"", "  ", "abc", "4.7.0", "470MHz", "1e3", "-1", "-0.01", "2000"}) {
    const auto r = EncodeFrequencyRegister(text);
    ASSERT_TRUE(IsError(r)) << text;
    EXPECT_EQ(r.error().field, "发送频率:");
    EXPECT_EQ(r.error().key, "frequency");
    EXPECT_NE(r.error().message.Text().find("0~1023.99"), std::string::npos)
        << r.error().message.Text();
  }
}

// Mend: a frequency without a 32-bit signed register value is refused, naming "发送频率:".
TEST(EncodeRadioBlock, FrequencyOutOfRangeIsAnError) {
  for (const char* text :
       {"131072", "140000", "1e9", "-140000", "1e400", "inf", "-inf", "nan", "-nan"}) {
    const auto r = EncodeRadioBlock(WithFrequency(text));
    const EncodeError* e = ErrorOf(r);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_EQ(e->field, "发送频率:");
    EXPECT_EQ(e->key, "frequency");
    EXPECT_FALSE(e->message.empty());
  }
}

TEST(EncodeRadioBlock, BreathingRows) {
  const std::uint8_t want[6][2] = {{0x07, 0x07}, {0x08, 0x07}, {0x09, 0x07},
                                   {0x0A, 0x07}, {0x0C, 0x08}, {0x0C, 0x07}};
  for (int entry = 0; entry < 6; ++entry) {
    FieldValues c = Defaults();
    c["breathing_time"] = testing::EntryText(combo_entries::kBreathingTime, entry);
    const RadioBlock b = Encode(c);
    EXPECT_EQ(b[7], want[entry][0]) << entry;
    EXPECT_EQ(b[8], want[entry][1]) << entry;
  }
}

TEST(EncodeRadioBlock, PowerEntries) {
  for (int entry = 0; entry < 7; ++entry) {
    FieldValues c = Defaults();
    c["power"] = testing::EntryText(combo_entries::kPower, entry);
    EXPECT_EQ(Encode(c)[10], entry);
  }
}

// Mend: a combo with no entry selected is refused, naming the field; the breathing-time table
// is never read outside its six rows.
TEST(EncodeRadioBlock, NoSelectionIsAnError) {
  for (int entry : {-1, 6, 7, 100, INT_MIN, INT_MAX}) {
    FieldValues c = Defaults();
    c["breathing_time"] = testing::EntryText(combo_entries::kBreathingTime, entry);
    const auto r = EncodeRadioBlock(c);
    const EncodeError* e = ErrorOf(r);
    ASSERT_NE(e, nullptr) << entry;
    EXPECT_EQ(e->field, "呼吸时间:");
    EXPECT_EQ(e->key, "breathing_time");
  }
  for (int entry : {-1, 7, 8, INT_MIN, INT_MAX}) {
    FieldValues c = Defaults();
    c["power"] = testing::EntryText(combo_entries::kPower, entry);
    const auto r = EncodeRadioBlock(c);
    const EncodeError* e = ErrorOf(r);
    ASSERT_NE(e, nullptr) << entry;
    EXPECT_EQ(e->field, "发送功率:");
    EXPECT_EQ(e->key, "power");
  }
}

// ---- decode ----

TEST(DecodeRadioBlock, Defaults) {
  const RadioView v = DecodeRadioBlock(Block("00 00 00 00 6C 80 12 0C 08 00 06"));
  EXPECT_EQ(v.nodeAddress, "00000000");
  EXPECT_EQ(v.frequency, "434.00");
  EXPECT_EQ(v.breathingEntry, 4);
  EXPECT_EQ(v.networkAddress, "0");
  EXPECT_EQ(v.powerEntry, 6);
}

TEST(DecodeRadioBlock, WorkedExampleRow) {
  const RadioView v = DecodeRadioBlock(Block("00 BC 61 4E 75 80 13 09 07 05 02"));
  EXPECT_EQ(v.nodeAddress, "12345678");
  EXPECT_EQ(v.frequency, "470.00");
  EXPECT_EQ(v.breathingEntry, 2);
  EXPECT_EQ(v.networkAddress, "5");
  EXPECT_EQ(v.powerEntry, 2);
}

TEST(DecodeRadioBlock, NodeAddress) {
  EXPECT_EQ(DecodeRadioBlock(Block("FF FF FF FF 6C 80 12 0C 08 00 06")).nodeAddress, "-0000001");
  EXPECT_EQ(DecodeRadioBlock(Block("00 00 00 2A 6C 80 12 0C 08 00 06")).nodeAddress, "00000042");
  EXPECT_EQ(DecodeRadioBlock(Block("7F FF FF FF 6C 80 12 0C 08 00 06")).nodeAddress, "2147483647");
  EXPECT_EQ(DecodeRadioBlock(Block("80 00 00 00 6C 80 12 0C 08 00 06")).nodeAddress, "-2147483648");
}

TEST(DecodeRadioBlock, Frequency) {
  EXPECT_EQ(FormatFrequencyRegister(0x6C8012), "434.00");
  EXPECT_EQ(FormatFrequencyRegister(0x75A013), "470.50");
  EXPECT_EQ(FormatFrequencyRegister(0x6C7AF3), "433.92");
  EXPECT_EQ(FormatFrequencyRegister(0x758013), "470.00");
  EXPECT_EQ(FormatFrequencyRegister(0), "0.00");
  // Cut, never rounded up: 16777215 * 61.03515625 Hz is 1023.99993896484375 MHz.
  EXPECT_EQ(FormatFrequencyRegister(0xFFFFFF), "1023.99");
  // Only 24 bits are a register value.
  EXPECT_EQ(FormatFrequencyRegister(0xFF6C8012), "434.00");
  EXPECT_EQ(DecodeRadioBlock(Block("00 00 00 00 75 A0 13 0C 08 00 06")).frequency, "470.50");
  EXPECT_EQ(DecodeRadioBlock(Block("00 00 00 00 6C 7A F3 0C 08 00 06")).frequency, "433.92");
}

TEST(DecodeRadioBlock, BreathingQuirks) {
  struct Row {
    std::uint8_t a, b;
    int entry;
  };
  const Row rows[] = {
      {0x07, 0x07, 0},  {0x08, 0x07, 1},  {0x09, 0x07, 2},  {0x0A, 0x07, 3},  {0x0C, 0x08, 4},
      {0x0C, 0x07, 5},  {0x0B, 0x07, 4},  {0x0C, 0x09, 5},  {0x0C, 0x00, 5},  {0x07, 0x99, 0},
      {0x06, 0x07, -1}, {0x0D, 0x07, -1}, {0x00, 0x00, -1}, {0xFF, 0x08, -1},
  };
  for (const Row& r : rows) {
    RadioBlock b = Block("00 00 00 00 6C 80 12 0C 08 00 06");
    b[7] = r.a;
    b[8] = r.b;
    EXPECT_EQ(DecodeRadioBlock(b).breathingEntry, r.entry)
        << std::hex << int{r.a} << " " << int{r.b};
  }
}

TEST(DecodeRadioBlock, NetworkAndPower) {
  RadioBlock b = Block("00 00 00 00 6C 80 12 0C 08 FF 00");
  EXPECT_EQ(DecodeRadioBlock(b).networkAddress, "255");
  EXPECT_EQ(DecodeRadioBlock(b).powerEntry, 0);
  b[10] = 6;
  EXPECT_EQ(DecodeRadioBlock(b).powerEntry, 6);
  b[10] = 7;
  EXPECT_EQ(DecodeRadioBlock(b).powerEntry, -1);
  b[10] = 0xFF;
  EXPECT_EQ(DecodeRadioBlock(b).powerEntry, -1);
}

TEST(RadioBlockRoundTrip, FrequencyExamples) {
  for (const char* f : {"434", "470.5", "433.92"}) {
    const RadioView v = DecodeRadioBlock(Encode(WithFrequency(f)));
    EXPECT_DOUBLE_EQ(std::strtod(v.frequency.c_str(), nullptr), std::strtod(f, nullptr)) << f;
    // The shown text encodes to the same register bytes again.
    EXPECT_EQ(Encode(WithFrequency(v.frequency)), Encode(WithFrequency(f))) << f;
  }
}

// Property: controls -> block -> controls gives back what the controls held (fixed seed).
TEST(RadioBlockRoundTrip, RandomControls) {
  std::mt19937 rng(0x7A27u);
  std::uniform_int_distribution<std::int32_t> any32(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<int> centi(13700, 102000);  // 137.00 .. 1020.00 MHz
  for (int round = 0; round < 5000; ++round) {
    const std::int32_t node = any32(rng);
    const int network = static_cast<int>(rng() % 256);
    const int breathing = static_cast<int>(rng() % 6);
    const int power = static_cast<int>(rng() % 7);
    const int c = centi(rng);
    char freq[32];
    std::snprintf(freq, sizeof freq, "%d.%02d", c / 100, c % 100);

    const FieldValues values =
        Radio(freq, breathing, std::to_string(node), std::to_string(network), power);
    ASSERT_FALSE(IsError(EncodeRadioBlock(values))) << freq;
    const RadioBlock block = Encode(values);
    const RadioView v = DecodeRadioBlock(block);

    ASSERT_EQ(v.nodeAddress, FormatAddress8(node));
    ASSERT_EQ(TextToInt(v.nodeAddress), node);
    ASSERT_EQ(v.networkAddress, std::to_string(network));
    ASSERT_EQ(v.breathingEntry, breathing);
    ASSERT_EQ(v.powerEntry, power);
    // Encoding divides by 61.035 and cuts, decoding multiplies by 61.03515625 and cuts to two
    // decimals: the shown value stays within one hundredth of a megahertz of the typed one.
    const double shown = std::strtod(v.frequency.c_str(), nullptr);
    ASSERT_NEAR(shown, c / 100.0, 0.0100001) << freq << " -> " << v.frequency;
    ASSERT_EQ(v.frequency.size() - v.frequency.find('.'), 3u) << v.frequency;

    // And the decoded view fed back into the controls encodes to the same node, breathing,
    // network and power bytes.
    const RadioBlock again =
        Encode(Radio(v.frequency, v.breathingEntry, v.nodeAddress, v.networkAddress, v.powerEntry));
    for (std::size_t i : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 10u}) ASSERT_EQ(again[i], block[i]) << i;
  }
}

// Property: any block with a table row and a power level decodes to controls that encode the
// same bytes 0-3 and 7-10, and a frequency register within 0.01 MHz.
TEST(RadioBlockRoundTrip, RandomBlocks) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 5000; ++round) {
    RadioBlock b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    const auto& row = kBreathingTable[rng() % 6];
    b[7] = row[0];
    b[8] = row[1];
    b[10] = static_cast<std::uint8_t>(rng() % 7);
    const RadioView v = DecodeRadioBlock(b);
    const RadioBlock again =
        Encode(Radio(v.frequency, v.breathingEntry, v.nodeAddress, v.networkAddress, v.powerEntry));
    for (std::size_t i : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 10u}) ASSERT_EQ(again[i], b[i]) << i;
    const auto reg = [](const RadioBlock& x) { return (x[4] << 16) | (x[5] << 8) | x[6]; };
    // 0.01 MHz is about 164 register steps.
    ASSERT_LE(std::abs(reg(again) - reg(b)), 165) << v.frequency;
  }
}

}  // namespace
}  // namespace tarnwick
