// Liquid-level LoRa and NB write payloads and their frames.
#include "protocol/level_payload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "core/protocol/encode_test_support.h"
#include "link/frame.h"
#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

using testing::Bytes;
using testing::Ok;

std::vector<std::uint8_t> Frame(std::uint8_t code, const Payload& payload) {
  return BuildFrame(frame_type::kLevel, code, std::span<const std::uint8_t>(payload)).value();
}

// A command text of n bytes 01 02 03 ... and those bytes.
std::string CommandText(std::size_t n) {
  std::string s;
  char buf[4];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned>((i + 1) & 0xFF));
    s += buf;
  }
  return s;
}

Payload CommandBytes(std::size_t n) {
  Payload p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i + 1);
  return p;
}

LevelNbControls NbDefaults() {
  LevelNbControls c;
  c.server = {"10", "1", "2", "3"};
  return c;
}

TEST(LevelLoraWrite, DefaultsAndFrame) {
  const Payload p = Ok(EncodeLevelLoraWrite({}));
  EXPECT_EQ(p.size(), 27u);
  EXPECT_EQ(p, Bytes("00 00 00 00 6C 80 12 0C 08 00 06 00 01 00 08 01 03 00 04 00 01 C5 CB 00 05 "
                     "03 00"));
  EXPECT_EQ(Frame(frame_code::kWriteConfig, p),
            Bytes("5E FF FF FF FF B3 E1 1B 00 00 00 00 6C 80 12 0C 08 00 06 00 01 00 08 01 03 00 "
                  "04 00 01 C5 CB 00 05 03 00 CB 16"));
}

TEST(LevelNbWrite, DefaultsAndFrame) {
  const Payload p = Ok(EncodeLevelNbWrite(NbDefaults()));
  EXPECT_EQ(p.size(), 26u);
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
  const Row rows[] = {{0, 0}, {1, 1}, {8, 8}, {31, 31}, {32, 0}, {33, 1}, {63, 31}, {64, 0}};
  for (const Row& r : rows) {
    LevelLoraControls lora;
    lora.command = CommandText(r.n);
    const Payload lp = Ok(EncodeLevelLoraWrite(lora));
    ASSERT_EQ(lp.size(), kLevelLoraFixedSize + r.n) << r.n;
    EXPECT_EQ(lp[14], r.n);
    EXPECT_EQ(Payload(lp.begin() + 15, lp.begin() + 15 + static_cast<long>(r.n)),
              CommandBytes(r.n));
    EXPECT_EQ(Payload(lp.end() - 4, lp.end()), Bytes("00 05 03 00")) << r.n;
    EXPECT_EQ(Frame(frame_code::kWriteConfig, lp).size(), lp.size() + kFrameOverhead);

    LevelNbControls nb = NbDefaults();
    nb.command = CommandText(r.n);
    const Payload np = Ok(EncodeLevelNbWrite(nb));
    ASSERT_EQ(np.size(), kLevelNbFixedSize + r.nb_count) << r.n;
    EXPECT_EQ(np[13], r.nb_count);
    EXPECT_EQ(Payload(np.begin() + 14, np.begin() + 14 + static_cast<long>(r.nb_count)),
              CommandBytes(r.nb_count));
    EXPECT_EQ(Payload(np.end() - 4, np.end()), Bytes("00 05 03 00")) << r.n;
  }
}

TEST(LevelWrite, EmptyCommand) {
  LevelLoraControls lora;
  lora.command = "";
  const Payload lp = Ok(EncodeLevelLoraWrite(lora));
  ASSERT_EQ(lp.size(), 19u);
  EXPECT_EQ(lp[14], 0);
  EXPECT_EQ(lp[15], 0x00);
  EXPECT_EQ(lp[16], 0x05);
  LevelNbControls nb = NbDefaults();
  nb.command = "";
  EXPECT_EQ(Ok(EncodeLevelNbWrite(nb)).size(), 18u);
}

TEST(LevelWrite, OddDigitsLowerCaseAndSpaces) {
  LevelLoraControls lora;
  lora.command = "abcdef1";
  Payload lp = Ok(EncodeLevelLoraWrite(lora));
  EXPECT_EQ(lp[14], 3);
  EXPECT_EQ(Payload(lp.begin() + 15, lp.begin() + 18), Bytes("AB CD EF"));
  lora.command = "010300040001c5cb";
  EXPECT_EQ(Ok(EncodeLevelLoraWrite(lora)), Ok(EncodeLevelLoraWrite({})));
  LevelNbControls nb = NbDefaults();
  nb.command = "0 1 0 3 0 0 0 4 0 0 0 1 C 5 C B";
  EXPECT_EQ(Ok(EncodeLevelNbWrite(nb)), Ok(EncodeLevelNbWrite(NbDefaults())));
}

TEST(LevelWrite, SixteenBitFieldsAndIndexes) {
  LevelLoraControls lora;
  lora.period = "1440";
  lora.powerOnTime = "300";
  lora.parityEntry = 1;
  lora.speedEntry = 7;
  lora.modelEntry = 1;
  lora.radio.frequency = "470";
  lora.radio.networkAddress = "44";
  Payload lp = Ok(EncodeLevelLoraWrite(lora));
  EXPECT_EQ(Payload(lp.begin() + 4, lp.begin() + 7), Bytes("75 80 13"));
  EXPECT_EQ(lp[9], 0x2C);
  EXPECT_EQ(Payload(lp.begin() + 11, lp.begin() + 14), Bytes("05 A0 01"));
  EXPECT_EQ(Payload(lp.end() - 4, lp.end()), Bytes("01 2C 07 01"));
  lora.parityEntry = 2;
  EXPECT_EQ(Ok(EncodeLevelLoraWrite(lora)).back(), 2);

  LevelNbControls nb = NbDefaults();
  nb.period = "1440";
  nb.powerOnTime = "300";
  nb.parityEntry = 2;
  nb.remotePort = "65535";
  nb.deviceAddress = "2147483647";
  const Payload np = Ok(EncodeLevelNbWrite(nb));
  EXPECT_EQ(Payload(np.begin(), np.begin() + 4), Bytes("7F FF FF FF"));
  EXPECT_EQ(Payload(np.begin() + 8, np.begin() + 12), Bytes("FF FF 05 A0"));
  EXPECT_EQ(Payload(np.end() - 4, np.end()), Bytes("01 2C 03 02"));
}

TEST(LevelWrite, CommandErrorsNameTheField) {
  LevelLoraControls lora;
  lora.command = "01 03 ZZ";
  auto r = EncodeLevelLoraWrite(lora);
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->field, "传感命令:");
  EXPECT_EQ(ErrorOf(r)->key, "sensor_command");
  EXPECT_EQ(ErrorOf(r)->side, RadioSide::Lora);
  lora.command = std::string(130, '1');  // 65 bytes
  r = EncodeLevelLoraWrite(lora);
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->key, "sensor_command");

  LevelNbControls nb = NbDefaults();
  nb.command = "01;03";
  r = EncodeLevelNbWrite(nb);
  ASSERT_TRUE(IsError(r));
  EXPECT_EQ(ErrorOf(r)->field, "传感命令:");
  EXPECT_EQ(ErrorOf(r)->key, "sensor_command");
  EXPECT_EQ(ErrorOf(r)->side, RadioSide::Nb);
}

TEST(LevelWrite, ComboNoSelectionIsAnError) {
  struct Row {
    int model, speed, parity;
    const char* field;
    const char* key;  // the same on both sides
  };
  const Row rows[] = {
      {-1, 3, 0, "设备型号:", "device_model"}, {2, 3, 0, "设备型号:", "device_model"},
      {0, -1, 0, "串口速率:", "line_speed"},   {0, 8, 0, "串口速率:", "line_speed"},
      {0, 3, -1, "串口效验:", "line_parity"},  {0, 3, 3, "串口效验:", "line_parity"},
  };
  for (const Row& r : rows) {
    LevelLoraControls lora;
    lora.modelEntry = r.model;
    lora.speedEntry = r.speed;
    lora.parityEntry = r.parity;
    auto res = EncodeLevelLoraWrite(lora);
    ASSERT_TRUE(IsError(res)) << r.field;
    EXPECT_EQ(ErrorOf(res)->field, r.field);
    EXPECT_EQ(ErrorOf(res)->key, r.key);
    EXPECT_EQ(ErrorOf(res)->side, RadioSide::Lora);

    LevelNbControls nb = NbDefaults();
    nb.modelEntry = r.model;
    nb.speedEntry = r.speed;
    nb.parityEntry = r.parity;
    res = EncodeLevelNbWrite(nb);
    ASSERT_TRUE(IsError(res)) << r.field;
    EXPECT_EQ(ErrorOf(res)->field, r.field);
    EXPECT_EQ(ErrorOf(res)->key, r.key);
    EXPECT_EQ(ErrorOf(res)->side, RadioSide::Nb);
  }
  LevelLoraControls lora;
  lora.radio.breathingEntry = -1;
  EXPECT_EQ(ErrorOf(EncodeLevelLoraWrite(lora))->field, "呼吸时间:");
  lora = {};
  lora.radio.powerEntry = -1;
  EXPECT_EQ(ErrorOf(EncodeLevelLoraWrite(lora))->field, "发送功率:");
}

TEST(LevelFrames, GuardAndNoPayloadRequests) {
  EXPECT_EQ(BuildFrame(frame_type::kLevel, frame_code::kNbUpgrade).value(),
            Bytes("5E FF FF FF FF B3 D5 01 00 E3 16"));
  const std::uint8_t guard[2] = {0x12, 0x34};
  const auto f = BuildFrame(frame_type::kLevel, frame_code::kEnterUpgrade,
                            std::span<const std::uint8_t>(guard))
                     .value();
  EXPECT_EQ(f.size(), 12u);
  EXPECT_EQ(f[7], 2);
}

}  // namespace
}  // namespace tarnwick
