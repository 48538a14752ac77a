// Liquid-level LoRa and NB write payloads and their frames.
#include "protocol/level_payload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "core/protocol/encode_test_support.h"
#include "link/frame.h"
#include "protocol/combo_entries.h"
#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

using testing::Bytes;
using testing::EntryText;
using testing::Ok;
using testing::ValuesWith;

std::vector<std::uint8_t> Frame(std::uint8_t code, const Payload& payload) {
  return BuildFrame(frame_type::kLevel, code, std::span<const std::uint8_t>(payload)).value();
}

// A command text of n bytes 01 02 03 ... and those bytes.
std::string CommandText(std::size_t n) {
  std::string s;
  // Room for two hex digits, the space and the terminating zero. The mask below keeps each value
  // to two digits, so snprintf never cuts the text.
  char buf[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned>((i + 1) & 0xFF));
    s += buf;
  }
  return s;
}

// Must count the same way as CommandText, since the tests compare one with the other. Rising
// values make a shifted, missing or repeated byte visible, which a constant fill would hide.
Payload CommandBytes(std::size_t n) {
  Payload p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i + 1);
  return p;
}

FieldValues LoraDefaults() {
  return ValuesWith(TerminalKind::Level, RadioSide::Lora);
}

FieldValues NbDefaults() {
  // The four parts of the address differ from each other, so a swapped byte order would show in
  // the payload.
  return ValuesWith(TerminalKind::Level, RadioSide::Nb, {{"server_address", "10.1.2.3"}});
}

EncodeResult<Payload> LoraWrite(const FieldValues& values) {
  return EncodeSide(TerminalKind::Level, RadioSide::Lora, values);
}

EncodeResult<Payload> NbWrite(const FieldValues& values) {
  return EncodeSide(TerminalKind::Level, RadioSide::Nb, values);
}

TEST(LevelLoraWrite, DefaultsAndFrame) {
  const Payload p = Ok(LoraWrite(LoraDefaults()));
  EXPECT_EQ(p.size(), 27u);
  // After the 11-byte radio block come the period 00 01, the device model 00, the command length
  // 08 and the eight command bytes. The last four bytes are the power-on time 00 05, the line
  // speed index 03 and the line parity index 00. That is 19 fixed bytes plus 8.
  EXPECT_EQ(p, Bytes("00 00 00 00 6C 80 12 0C 08 00 06 00 01 00 08 01 03 00 04 00 01 C5 CB 00 05 "
                     "03 00"));
  EXPECT_EQ(Frame(frame_code::kWriteConfig, p),
            Bytes("5E FF FF FF FF B3 E1 1B 00 00 00 00 6C 80 12 0C 08 00 06 00 01 00 08 01 03 00 "
                  "04 00 01 C5 CB 00 05 03 00 CB 16"));
}

TEST(LevelNbWrite, DefaultsAndFrame) {
  const Payload p = Ok(NbWrite(NbDefaults()));
  EXPECT_EQ(p.size(), 26u);
  // Here the device address, the server address 0A 01 02 03 and the port 1A 0A (6666) take the
  // place of the radio block. From the period onwards the order is the same as for LoRa, one byte
  // earlier, giving 18 fixed bytes plus 8.
  EXPECT_EQ(p, Bytes("00 00 00 00 0A 01 02 03 1A 0A 00 01 00 08 01 03 00 04 00 01 C5 CB 00 05 03 "
                     "00"));
  EXPECT_EQ(Frame(frame_code::kNbWriteConfig, p),
            Bytes("5E FF FF FF FF B3 D1 1A 00 00 00 00 0A 01 02 03 1A 0A 00 01 00 08 01 03 00 04 "
                  "00 01 C5 CB 00 05 03 00 D6 16"));
}

TEST(LevelWrite, CommandLengths) {
  struct Row {
    std::size_t n;
    std::size_t nb_count;
  };
  // LoRa sends the full length n, while the NB count is n modulo 32: 33 leaves 1, 63 leaves 31,
  // and 32 and 64 leave 0. The rows sit on both sides of each multiple of 32, and 64 is the
  // longest command the parser takes.
  const Row rows[] = {{0, 0}, {1, 1}, {8, 8}, {31, 31}, {32, 0}, {33, 1}, {63, 31}, {64, 0}};
  for (const Row& r : rows) {
    FieldValues lora = LoraDefaults();
    lora["sensor_command"] = CommandText(r.n);
    const Payload lp = Ok(LoraWrite(lora));
    ASSERT_EQ(lp.size(), kLevelLoraFixedSize + r.n) << r.n;
    EXPECT_EQ(lp[14], r.n);
    // The cast gives the iterator a signed offset, as iterator arithmetic uses.
    EXPECT_EQ(Payload(lp.begin() + 15, lp.begin() + 15 + static_cast<long>(r.n)),
              CommandBytes(r.n));
    // The command length moves the closing fields, so they are found from the end. Finding them
    // unchanged for every n shows that nothing overlaps or is left between.
    EXPECT_EQ(Payload(lp.end() - 4, lp.end()), Bytes("00 05 03 00")) << r.n;
    EXPECT_EQ(Frame(frame_code::kWriteConfig, lp).size(), lp.size() + kFrameOverhead);

    FieldValues nb = NbDefaults();
    nb["sensor_command"] = CommandText(r.n);
    const Payload np = Ok(NbWrite(nb));
    // The payload shrinks together with the count byte, so the two agree: for n = 33 it is 18 + 1
    // = 19 bytes, and the closing fields follow that one command byte directly.
    ASSERT_EQ(np.size(), kLevelNbFixedSize + r.nb_count) << r.n;
    EXPECT_EQ(np[13], r.nb_count);
    EXPECT_EQ(Payload(np.begin() + 14, np.begin() + 14 + static_cast<long>(r.nb_count)),
              CommandBytes(r.nb_count));
    EXPECT_EQ(Payload(np.end() - 4, np.end()), Bytes("00 05 03 00")) << r.n;
  }
}

TEST(LevelWrite, EmptyCommand) {
  FieldValues lora = LoraDefaults();
  lora["sensor_command"] = "";
  const Payload lp = Ok(LoraWrite(lora));
  ASSERT_EQ(lp.size(), 19u);
  EXPECT_EQ(lp[14], 0);
  // With no command bytes the power-on time moves up to directly behind the zero length, so 15 and
  // 16 hold its 00 05.
  EXPECT_EQ(lp[15], 0x00);
  EXPECT_EQ(lp[16], 0x05);
  FieldValues nb = NbDefaults();
  nb["sensor_command"] = "";
  EXPECT_EQ(Ok(NbWrite(nb)).size(), 18u);
}

TEST(LevelWrite, OddDigitsLowerCaseAndSpaces) {
  FieldValues lora = LoraDefaults();
  // Seven digits make three whole bytes, and the final "1" is dropped.
  lora["sensor_command"] = "abcdef1";
  Payload lp = Ok(LoraWrite(lora));
  EXPECT_EQ(lp[14], 3);
  EXPECT_EQ(Payload(lp.begin() + 15, lp.begin() + 18), Bytes("AB CD EF"));
  lora["sensor_command"] = "010300040001c5cb";
  EXPECT_EQ(Ok(LoraWrite(lora)), Ok(LoraWrite(LoraDefaults())));
  FieldValues nb = NbDefaults();
  // Spaces are skipped wherever they stand, even between the two digits of one byte, so this
  // spells the default command.
  nb["sensor_command"] = "0 1 0 3 0 0 0 4 0 0 0 1 C 5 C B";
  EXPECT_EQ(Ok(NbWrite(nb)), Ok(NbWrite(NbDefaults())));
}

TEST(LevelWrite, SixteenBitFieldsAndIndexes) {
  FieldValues lora = LoraDefaults();
  lora["period"] = "1440";
  lora["power_on_time"] = "300";
  lora["line_parity"] = EntryText(combo_entries::kLineParity, 1);
  lora["line_speed"] = EntryText(combo_entries::kLineSpeed, 7);
  lora["device_model"] = EntryText(combo_entries::kDeviceModel, 1);
  lora["frequency"] = "470";
  lora["network_address"] = "44";
  Payload lp = Ok(LoraWrite(lora));
  EXPECT_EQ(Payload(lp.begin() + 4, lp.begin() + 7), Bytes("75 80 13"));
  EXPECT_EQ(lp[9], 0x2C);
  // 1440 is 05 A0, followed by the device model index 1. In the closing bytes 300 is 01 2C, then
  // speed index 7 comes before parity index 1.
  EXPECT_EQ(Payload(lp.begin() + 11, lp.begin() + 14), Bytes("05 A0 01"));
  EXPECT_EQ(Payload(lp.end() - 4, lp.end()), Bytes("01 2C 07 01"));
  // Index 2 is the last parity entry. The combos are sent as the index of the chosen entry, not as
  // its text.
  lora["line_parity"] = EntryText(combo_entries::kLineParity, 2);
  EXPECT_EQ(Ok(LoraWrite(lora)).back(), 2);

  FieldValues nb = NbDefaults();
  nb["period"] = "1440";
  nb["power_on_time"] = "300";
  nb["line_parity"] = EntryText(combo_entries::kLineParity, 2);
  nb["remote_port"] = "65535";
  nb["device_address"] = "2147483647";
  const Payload np = Ok(NbWrite(nb));
  EXPECT_EQ(Payload(np.begin(), np.begin() + 4), Bytes("7F FF FF FF"));
  // The port at its 16-bit maximum sits next to the period, so a value spilling into its neighbour
  // would be noticed.
  EXPECT_EQ(Payload(np.begin() + 8, np.begin() + 12), Bytes("FF FF 05 A0"));
  EXPECT_EQ(Payload(np.end() - 4, np.end()), Bytes("01 2C 03 02"));
}

TEST(LevelWrite, CommandErrorsNameTheField) {
  FieldValues lora = LoraDefaults();
  lora["sensor_command"] = "01 03 ZZ";
  auto r = LoraWrite(lora);
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->field, "传感命令:");
  EXPECT_EQ(ErrorOf(r)->key, "sensor_command");
  EXPECT_EQ(ErrorOf(r)->side, RadioSide::Lora);
  // 130 digits are 65 bytes, one more than the limit of 64.
  lora["sensor_command"] = std::string(130, '1');  // 65 bytes
  r = LoraWrite(lora);
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->key, "sensor_command");

  FieldValues nb = NbDefaults();
  nb["sensor_command"] = "01;03";
  r = NbWrite(nb);
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->field, "传感命令:");
  EXPECT_EQ(ErrorOf(r)->key, "sensor_command");
  // Both pages share the caption and the key, so the side is what tells them apart in the error.
  EXPECT_EQ(ErrorOf(r)->side, RadioSide::Nb);
}

TEST(LevelWrite, ComboNoSelectionIsAnError) {
  struct Row {
    int model, speed, parity;
    const char* field;
    const char* key;  // the same on both sides
  };
  // Each row spoils one combo and leaves the other two valid, so the named field can only come
  // from that one. Both -1 and the index just past the last entry count as no selection: 2 for the
  // model, 8 for the speed, 3 for the parity.
  const Row rows[] = {
      {-1, 3, 0, "设备型号:", "device_model"}, {2, 3, 0, "设备型号:", "device_model"},
      {0, -1, 0, "串口速率:", "line_speed"},   {0, 8, 0, "串口速率:", "line_speed"},
      {0, 3, -1, "串口效验:", "line_parity"},  {0, 3, 3, "串口效验:", "line_parity"},
  };
  for (const Row& r : rows) {
    FieldValues lora = LoraDefaults();
    lora["device_model"] = EntryText(combo_entries::kDeviceModel, r.model);
    lora["line_speed"] = EntryText(combo_entries::kLineSpeed, r.speed);
    lora["line_parity"] = EntryText(combo_entries::kLineParity, r.parity);
    auto res = LoraWrite(lora);
    // Has to stop the test here, because the checks below dereference the error pointer, which is
    // null for a successful result.
    ASSERT_TRUE(IsError(res)) << r.field;
    EXPECT_EQ(ErrorOf(res)->field, r.field);
    EXPECT_EQ(ErrorOf(res)->key, r.key);
    EXPECT_EQ(ErrorOf(res)->side, RadioSide::Lora);

    FieldValues nb = NbDefaults();
    nb["device_model"] = EntryText(combo_entries::kDeviceModel, r.model);
    nb["line_speed"] = EntryText(combo_entries::kLineSpeed, r.speed);
    nb["line_parity"] = EntryText(combo_entries::kLineParity, r.parity);
    res = NbWrite(nb);
    ASSERT_TRUE(IsError(res)) << r.field;
    EXPECT_EQ(ErrorOf(res)->field, r.field);
    EXPECT_EQ(ErrorOf(res)->key, r.key);
    EXPECT_EQ(ErrorOf(res)->side, RadioSide::Nb);
  }
  FieldValues lora = LoraDefaults();
  lora["breathing_time"] = "";
  EXPECT_EQ(ErrorOf(LoraWrite(lora))->field, "呼吸时间:");
  // Starts again from the defaults; otherwise the empty breathing time would remain and the write
  // would have two faulty fields.
  lora = LoraDefaults();
  lora["power"] = "";
  EXPECT_EQ(ErrorOf(LoraWrite(lora))->field, "发送功率:");
}

TEST(LevelFrames, GuardAndNoPayloadRequests) {
  EXPECT_EQ(BuildFrame(frame_type::kLevel, frame_code::kNbUpgrade).value(),
            Bytes("5E FF FF FF FF B3 D5 01 00 E3 16"));
  // Two guard bytes plus the ten around them make 12, and the length byte counts the payload
  // alone.
  const std::uint8_t guard[2] = {0x12, 0x34};
  const auto f = BuildFrame(frame_type::kLevel, frame_code::kEnterUpgrade,
                            std::span<const std::uint8_t>(guard))
                     .value();
  EXPECT_EQ(f.size(), 12u);
  EXPECT_EQ(f[7], 2);
}

}  // namespace
}  // namespace tarnwick
