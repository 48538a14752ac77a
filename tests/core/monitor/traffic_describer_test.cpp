// The describer names every message the way the monitor, the journal and the trace show it.
#include "monitor/traffic_describer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "monitor/frame_names.h"
#include "upgrade/checksums.h"
#include "upgrade/nb_packets.h"
#include "upgrade/serial_packets.h"

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;
using D = TrafficDirection;
using K = TrafficKind;

// Spaces are skipped and each pair of digits becomes one byte, so "5E 0a" gives 0x5E, 0x0A in
// either letter case. A lone last digit is dropped without a word, and std::stoi throws on a pair
// that does not start with a hex digit, so test strings need full pairs.
Bytes Hex(std::string_view text) {
  Bytes out;
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      out.push_back(static_cast<std::uint8_t>(std::stoi(digits, nullptr, 16)));
      digits.clear();
    }
  }
  return out;
}

// One message and what a fresh describer must say of it. With hex left null the bytes text itself
// is compared with the describer's output, so it has to be written in upper case with single
// spaces.
struct Case {
  const char* bytes;
  D direction;
  K kind;
  const char* hex;  // nullptr: the bytes as given
  const char* words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.bytes;
}

class DescribeMessage : public ::testing::TestWithParam<Case> {};

TEST_P(DescribeMessage, NamesKindHexAndMeaning) {
  const Case& c = GetParam();
  // Exactly the message's size on the heap: a read past it is a sanitizer finding.
  Bytes message = Hex(c.bytes);
  // Hex grows its vector by push_back, which may leave spare capacity, and a read just past the
  // message could land there unnoticed.
  message.shrink_to_fit();
  // Each case gets its own describer, so no block count or other state passes from one case to the
  // next.
  TrafficDescriber describer;
  const TrafficDescription d = describer.Describe(c.direction, message);
  EXPECT_EQ(d.kind, c.kind);
  EXPECT_EQ(d.hex, c.hex ? c.hex : c.bytes);
  EXPECT_EQ(d.words, c.words);
}

// The check byte is the low byte of the sum of everything before it: in the first case 5E + 4×FF +
// B0 + E3 + 01 + 00 = 5EE, hence EE. A frame with n payload bytes is n + 10 long, so the angle
// report with four bytes has 14 while its length byte 2 would mean 12. Only the first frame of a
// message is named; what follows is given as a byte count. The six-byte acknowledgement has no
// check byte.
INSTANTIATE_TEST_SUITE_P(
    Frames, DescribeMessage,
    ::testing::Values(
        Case{"5E FF FF FF FF B0 E3 01 00 EE 16", D::ToTerminal, K::Command, nullptr,
             "温度 读版本，校验正确"},
        Case{"5E 00 00 30 39 B0 E3 03 41 42 43 23 16", D::FromTerminal, K::Reply, nullptr,
             "温度 读版本应答，版本\"ABC\"，校验正确"},
        Case{"5E 00 00 30 39 B3 D3 06 4E 42 2D 31 2E 32 A1 16", D::FromTerminal, K::Reply, nullptr,
             "采集器 NB读版本应答，版本\"NB-1.2\"，校验正确"},
        Case{"5E 00 00 30 39 B0 82 06 00 24 FF 9C 02 58 18 16", D::FromTerminal, K::Report, nullptr,
             "温度 温度报警上报，校验正确"},
        Case{"5E 00 00 30 39 B1 01 03 01 02 03 82 16", D::FromTerminal, K::Report, nullptr,
             "烟感 心跳上报，校验正确"},
        Case{"5E FF FF FF FF B1 D4 01 00 E0 16", D::ToTerminal, K::Command, nullptr,
             "烟感 NB重启，校验正确"},
        Case{"5E FF FF FF FF B3 D5 01 00 E3 16", D::ToTerminal, K::Command, nullptr,
             "采集器 NB进入升级，校验正确"},
        Case{"5E FF FF FF FF B5 E1 01 00 F1 16", D::ToTerminal, K::Command, nullptr,
             "震动 写参数，校验正确"},
        Case{"5E FF FF FF FF B4 E3 01 00 F2 16", D::ToTerminal, K::Command, nullptr,
             "未知类型B4 读版本，校验正确"},
        Case{"5E FF FF FF FF B0 9A 01 00 A5 16", D::ToTerminal, K::Command, nullptr,
             "温度 代码9A，校验正确"},
        // The tool does not check the length byte; the monitor points the difference out.
        Case{"5E 00 00 30 39 B2 02 02 01 02 03 04 87 16", D::FromTerminal, K::Report, nullptr,
             "倾角 角度上报，校验正确，长度字节2与实际14字节不符"},
        Case{"5E FF FF FF FF B0 E3 01 00 EE 16 5E FF FF FF FF B0 E3 01 00 EE 16", D::ToTerminal,
             K::Command, nullptr, "温度 读版本，校验正确，另有11字节"},
        Case{"5E 00 00 30 39 16", D::ToTerminal, K::Command, nullptr,
             "报警确认，地址 00 00 30 39"}));

// The first frame's sum is one too high (EF for EE) and the second ends in 17 instead of 16; both
// count as a failed check, yet type and code are still named. A message that starts with 5E but
// stops early is called incomplete, one with another first byte unrecognised.
INSTANTIATE_TEST_SUITE_P(
    Garbage, DescribeMessage,
    ::testing::Values(Case{"5E FF FF FF FF B0 E3 01 00 EF 16", D::ToTerminal, K::Error, nullptr,
                           "温度 读版本，校验错误"},
                      Case{"5E FF FF FF FF B0 E3 01 00 EE 17", D::FromTerminal, K::Error, nullptr,
                           "温度 读版本，校验错误"},
                      Case{"5E 00 01", D::FromTerminal, K::Error, nullptr, "不完整的帧（3字节）"},
                      Case{"01 02 03", D::FromTerminal, K::Error, nullptr, "无法识别（3字节）"},
                      Case{"", D::FromTerminal, K::Error, nullptr, "空消息"}));

// Frames that pass the check but are too short for their length byte, or whose length byte
// claims more than they hold: the words take nothing from beyond the message.
INSTANTIATE_TEST_SUITE_P(
    ShortFrames, DescribeMessage,
    ::testing::Values(Case{"5E 9F FF 9F FF 9A 16", D::FromTerminal, K::Report, nullptr,
                           "未知类型9A 代码16，校验正确，不完整的帧（7字节）"},
                      Case{"5E 00 00 30 39 B0 77 16", D::FromTerminal, K::Report, nullptr,
                           "温度 代码77，校验正确，不完整的帧（8字节）"},
                      Case{"5E 00 00 30 39 B0 E3 5A 16", D::FromTerminal, K::Reply, nullptr,
                           "温度 读版本应答，校验正确，不完整的帧（9字节）"},
                      Case{"5E 00 00 30 39 B0 E3 00 5A 16", D::FromTerminal, K::Reply, nullptr,
                           "温度 读版本应答，版本\"\"，校验正确"},
                      Case{"5E 00 00 30 39 B0 E3 09 41 42 E6 16", D::FromTerminal, K::Reply,
                           nullptr,
                           "温度 读版本应答，版本\"AB\"，校验正确，长度字节9与实际12字节不符"},
                      Case{"5E 9F FF 9F FF 9A 16", D::ToTerminal, K::Command, nullptr,
                           "未知类型9A 代码16，校验正确，不完整的帧（7字节）"}));

// The guard values are the payloads of 0xE5, 0xE6 and 0xE7; their bytes and the sum that
// would give them away are never shown, in either direction, whole or damaged.
INSTANTIATE_TEST_SUITE_P(
    Guards, DescribeMessage,
    ::testing::Values(Case{"5E FF FF FF FF B5 E6 04 54 45 53 54 39 16", D::ToTerminal, K::Command,
                           "5E FF FF FF FF B5 E6 04 ** ** ** ** ** 16", "震动 功率测试，校验正确"},
                      Case{"5E FF FF FF FF B0 E5 02 A5 5A F0 16", D::ToTerminal, K::Command,
                           "5E FF FF FF FF B0 E5 02 ** ** ** 16", "温度 进入升级，校验正确"},
                      Case{"5E 00 00 30 39 B5 E7 04 54 45 53 54 A7 16", D::FromTerminal, K::Reply,
                           "5E 00 00 30 39 B5 E7 04 ** ** ** ** ** 16",
                           "震动 灵敏度测试应答，校验正确"},
                      Case{"5E FF FF FF FF B5 E6 04 54 45 53 54 00 16", D::ToTerminal, K::Error,
                           "5E FF FF FF FF B5 E6 04 ** ** ** ** ** 16", "震动 功率测试，校验错误"},
                      Case{"5E FF FF FF FF B5 E6 04 54 45", D::ToTerminal, K::Error,
                           "5E FF FF FF FF B5 E6 04 ** **", "震动 功率测试，校验错误"},
                      Case{"5E FF FF FF FF B0 E3 01 00 EE 16 5E FF FF FF FF B0 E5 02 A5 5A F0 16",
                           D::ToTerminal, K::Command,
                           "5E FF FF FF FF B0 E3 01 00 EE 16 5E FF FF FF FF B0 E5 02 ** ** ** 16",
                           "温度 读版本，校验正确，另有12字节"}));

// Searches the output for the payload itself instead of comparing with a fixed masked text, so it
// holds however the mask is drawn. The same frame is described in both directions.
TEST(TrafficDescriber, GuardTextNeverAppears) {
  const std::array<std::uint8_t, 4> guard{'Q', 'Z', 'X', 'W'};
  const auto frame = BuildFrame(0xB5, 0xE6, guard);
  ASSERT_TRUE(frame.ok());
  for (D direction : {D::ToTerminal, D::FromTerminal}) {
    TrafficDescriber describer;
    const TrafficDescription d = describer.Describe(direction, frame.value());
    EXPECT_EQ(d.hex.find("51 5A 58 57"), std::string::npos) << d.hex;
    // Catches a leak of the first byte alone, which the four-byte search would miss. It works
    // because type B5, code E6 and length 04 differ from 51; another guard value must not share a
    // byte with the visible part of the frame.
    EXPECT_EQ(d.hex.find("51"), std::string::npos) << d.hex;
    EXPECT_EQ(d.words.find("QZXW"), std::string::npos) << d.words;
  }
}

// The payload is placed first, because FinishSerialDataPacket gets only the buffer and the count.
// The finished packet is 14 bytes longer than its data, 526 for 512. Copying it into a vector
// frees the result from the local buffer. n must fit between kSerialDataOffset and the end of the
// buffer, as the loop does not check it.
Bytes SerialData(std::size_t n, std::uint8_t fill) {
  std::array<std::uint8_t, kSerialPacketMax> buffer{};
  for (std::size_t i = 0; i < n; ++i) buffer[kSerialDataOffset + i] = fill;
  const auto packet = FinishSerialDataPacket(buffer, n);
  return Bytes(packet.begin(), packet.end());
}

// Takes the sum before the size, the reverse of NbEnd. Both are plain 32-bit numbers, so a swapped
// call compiles and only the expected words show it.
Bytes SerialEnd(std::uint32_t sum, std::uint32_t size) {
  std::array<std::uint8_t, kSerialPacketMax> buffer{};
  const auto packet = BuildSerialEndPacket(buffer, sum, size);
  return Bytes(packet.begin(), packet.end());
}

// The data counts up and wraps at 256, so a 512-byte block holds 0 to 255 twice. The caller picks
// the marker for a first or a following block.
Bytes NbData(std::uint8_t marker, std::size_t n) {
  std::array<std::uint8_t, kNbPacketMax> buffer{};
  for (std::size_t i = 0; i < n; ++i) buffer[kNbDataOffset + i] = static_cast<std::uint8_t>(i);
  const auto packet = FinishNbDataPacket(buffer, marker, n);
  return Bytes(packet.begin(), packet.end());
}

// Takes the size before the sum, unlike SerialEnd.
Bytes NbEnd(std::uint32_t size, std::uint32_t sum) {
  std::array<std::uint8_t, kNbPacketMax> buffer{};
  const auto packet = BuildNbEndPacket(buffer, size, sum);
  return Bytes(packet.begin(), packet.end());
}

// One message within a conversation; its expected words may depend on the steps before it.
struct Step {
  D direction;
  Bytes bytes;
  K kind;
  std::string words;
};

// A single describer sees all steps, so block numbers build up from step to step, and adding,
// removing or moving one can change the words expected later. A mismatch does not stop the run,
// and the printed step index counts from zero.
void ExpectSteps(const std::vector<Step>& steps) {
  TrafficDescriber describer;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TrafficDescription d = describer.Describe(steps[i].direction, steps[i].bytes);
    EXPECT_EQ(d.words, steps[i].words) << "step " << i;
    EXPECT_EQ(d.kind, steps[i].kind) << "step " << i;
  }
}

// The twelfth byte carries the result. The failed reply in the test below differs from this one in
// that byte alone, 00 instead of 01.
const Bytes kSerialBlockReply = Hex("5E FF FF FF FF FF FF B4 05 00 01 01 7E 80 0A");
const Bytes kSerialFinalReply = Hex("5E FF FF FF FF FF FF B5 06 00 01 01 7E 80 0A");

// A reply is named after the latest block sent, and an alarm with its acknowledgement in the
// middle of the transfer leaves the count alone. The end packet's numbers are read from the
// packet: 0x1234 is 4660, and 1000 is 512 + 488.
TEST(TrafficDescriber, SerialUpgradeCountsBlocksUntilTheEndPacket) {
  const Bytes enter = BuildFrame(0xB1, 0xE5, std::array<std::uint8_t, 2>{0xA5, 0x5A}).value();
  ExpectSteps({
      {D::ToTerminal, enter, K::Command, "烟感 进入升级，校验正确"},
      {D::ToTerminal, SerialData(512, 0x11), K::Upgrade, "串口升级 第1块，512字节，校验正确"},
      {D::FromTerminal, kSerialBlockReply, K::Upgrade, "串口升级 第1块应答，结果01（通过）"},
      {D::FromTerminal, Hex("5E 00 00 30 39 B1 02 02 00 01 7D 16"), K::Report,
       "烟感 烟雾报警上报，校验正确"},
      {D::ToTerminal, Hex("5E 00 00 30 39 16"), K::Command, "报警确认，地址 00 00 30 39"},
      {D::ToTerminal, SerialData(488, 0x22), K::Upgrade, "串口升级 第2块，488字节，校验正确"},
      {D::FromTerminal, Hex("5E FF FF FF FF FF FF B4 05 00 01 00 7E 80 0A"), K::Upgrade,
       "串口升级 第2块应答，结果00（未通过）"},
      {D::ToTerminal, SerialEnd(0x1234, 1000), K::Upgrade,
       "串口升级 结束包，累加和4660，大小1000字节，校验正确"},
      {D::FromTerminal, kSerialFinalReply, K::Upgrade, "串口升级 结束应答，结果01（通过）"},
      // The next transfer counts from one again.
      {D::ToTerminal, SerialData(1, 0x33), K::Upgrade, "串口升级 第1块，1字节，校验正确"},
  });
}

TEST(TrafficDescriber, DamagedSerialPacketsAreErrors) {
  Bytes badCrc = SerialData(16, 0x44);
  // Changed after the packet was finished, so the stored check no longer fits the data.
  badCrc[kSerialDataOffset] ^= 0xFF;
  Bytes cut = SerialData(16, 0x44);
  // The whole packet has 16 + 14 = 30 bytes. Its header still announces 16 data bytes, so the
  // words give both that and the 20 bytes present. The packet is block 2 because the damaged one
  // before it was counted too.
  cut.resize(20);
  ExpectSteps({
      {D::ToTerminal, badCrc, K::Error, "串口升级 第1块，16字节，校验错误"},
      {D::ToTerminal, cut, K::Error, "串口升级 第2块，16字节，长度不符（20字节）"},
      {D::ToTerminal, Hex("5E FF FF FF FF FF FF B4"), K::Error, "串口升级包不完整（8字节）"},
      {D::FromTerminal, Hex("5E FF FF FF FF FF FF B4 05 0A"), K::Error,
       "串口升级应答不完整（10字节）"},
  });
}

// Bytes five to seven of a reply are its text: 41 43 4B is ACK. The end packet's size is 512 + 100
// = 612, but its sum is just shown, not compared with the blocks: their bytes add up to 70230, not
// 9999. The last step starts again at block 1 although it carries the marker of a following block.
TEST(TrafficDescriber, NbUpgradeNamesBlocksRepliesAndVerdicts) {
  const Bytes ack = Hex("FA 80 EF 00 41 43 4B 00 0D");
  ExpectSteps({
      {D::ToTerminal, NbData(kNbFirstMarker, 512), K::Upgrade, "NB升级 第1块，512字节，校验正确"},
      {D::FromTerminal, ack, K::Upgrade, "NB升级应答 \"ACK\"（种类EF），第1块已收"},
      {D::ToTerminal, NbData(kNbNextMarker, 100), K::Upgrade, "NB升级 第2块，100字节，校验正确"},
      {D::ToTerminal, NbEnd(612, 9999), K::Upgrade,
       "NB升级 结束包，大小612字节，累加和9999，校验正确"},
      {D::FromTerminal, Hex("FA 80 EF 00 45 43 4B 00 0D"), K::Upgrade,
       "NB升级应答 \"ECK\"（种类EF），升级成功"},
      {D::FromTerminal, Hex("FA 80 EF 00 44 43 4B 00 0D"), K::Upgrade,
       "NB升级应答 \"DCK\"（种类EF），校验失败"},
      {D::FromTerminal, Hex("FA 80 F3 00 41 43 4B 00 0D"), K::Upgrade,
       "NB升级应答 \"ACK\"（种类F3）"},
      {D::ToTerminal, NbData(kNbNextMarker, 512), K::Upgrade, "NB升级 第1块，512字节，校验正确"},
  });
}

TEST(TrafficDescriber, DamagedNbPacketsAreErrors) {
  Bytes badSum = NbData(kNbFirstMarker, 8);
  // The first data byte turns from 00 to FF after the packet was finished, which makes its check
  // fail.
  badSum[kNbDataOffset] ^= 0xFF;
  ExpectSteps({
      {D::ToTerminal, badSum, K::Error, "NB升级 第1块，8字节，校验错误"},
      {D::ToTerminal, Hex("FA 80 EF"), K::Error, "NB升级包不完整（3字节）"},
      {D::FromTerminal, Hex("FA 80 EF 00 41"), K::Error, "NB升级应答不完整（5字节）"},
  });
}

TEST(TrafficDescriber, LongMessagesAreShortenedInHex) {
  const Bytes packet = SerialData(512, 0xAB);
  // With a limit of four, the first four bytes and the last one stay visible, and the full length,
  // 512 + 14 = 526, is added.
  TrafficDescriber describer(4);
  const TrafficDescription d = describer.Describe(D::ToTerminal, packet);
  EXPECT_EQ(d.hex, "5E FF FF FF ... 0A (526 bytes)");
  // Whole device frames fit the default.
  EXPECT_EQ(MaskedHex(Hex("5e 0a")), "5E 0A");
}

// A code's name may depend on the kind: a code its kind sends has the kind's own name, any other
// (including every code of a type no kind has) the code's general name.
TEST(FrameNames, CodesAreNamedWithinTheirKind) {
  struct NameCase {
    std::uint8_t type;
    std::uint8_t code;
    std::string_view name;
  };
  // Code 01 shows the rule: B1, B2 and B3 have names of their own, while B4, which no kind has,
  // gets the general one. A code without any name is shown as two hex digits, as in 代码9A.
  const NameCase cases[] = {
      {0xB0, 0x01, "正常上报"},   {0xB1, 0x01, "心跳上报"},     {0xB2, 0x01, "倾斜上报"},
      {0xB3, 0x01, "液位上报"},   {0xB5, 0x01, "正常上报"},     {0xB4, 0x01, "正常上报"},
      {0xB2, 0x02, "角度上报"},   {0xB1, 0x02, "烟雾报警上报"}, {0xB0, 0x02, "烟雾报警上报"},
      {0xB2, 0x03, "自检上报"},   {0xB1, 0x82, "温度报警上报"}, {0xB5, 0xE1, "写参数"},
      {0xB0, 0xE1, "写配置"},     {0xB4, 0xE1, "写配置"},       {0xB5, 0xE2, "读参数"},
      {0xB2, 0xE2, "读配置"},     {0xB0, 0xE4, "重启"},         {0xB2, 0xE4, "复位"},
      {0xB1, 0xE4, "复位"},       {0xB5, 0xE5, "进入升级"},     {0xB1, 0xD4, "NB重启"},
      {0xB3, 0xD4, "NB复位"},     {0xB5, 0xD4, "NB复位"},       {0xB1, 0xD5, "NB固件升级"},
      {0xB3, 0xD5, "NB进入升级"}, {0xB0, 0xD5, "NB进入升级"},   {0xB1, 0xD6, "NB信号强度"},
      {0xB6, 0xE3, "读版本"},     {0xB0, 0x9A, "代码9A"},       {0x00, 0x00, "代码00"},
  };
  for (const NameCase& c : cases) {
    // The casts to int matter: a std::uint8_t is streamed as a character, not as a number.
    EXPECT_EQ(FrameCodeName(c.type, c.code), c.name)
        << std::hex << int{c.type} << "/" << int{c.code};
  }
}

}  // namespace
}  // namespace tarnwick
