// A configuration read-back decoded to values by key and written again gives the bytes the
// terminal holds, for every kind and radio side: what a read, saved and written back profile
// relies on. The reply is the write payload as the terminal sends it back; where its layout
// differs from the write (the NB side's 16-bit fields low byte first, the liquid-level sensor
// command in a fixed area), the reply is laid out from the write's fields here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

#include "core/decode/test_frame.h"
#include "core/profile/sample_profiles.h"
#include "profile/read_back_values.h"
#include "protocol/field_schema.h"
#include "protocol/side_encoder.h"
#include "station/unit_commands.h"

namespace tarnwick {
namespace {

using test::Bytes;

// The liquid-level reply always holds this many command bytes, the rest zero.
constexpr std::size_t kCommandArea = 32;

Bytes AsWritten(const Payload& write) {
  return Bytes(write.begin(), write.end());
}

void PutCommandArea(Bytes& reply, const Payload& write, std::size_t from, std::size_t count) {
  Bytes area(write.begin() + static_cast<std::ptrdiff_t>(from),
             write.begin() + static_cast<std::ptrdiff_t>(from + count));
  area.resize(kCommandArea, 0);
  reply.insert(reply.end(), area.begin(), area.end());
}

void PutSwapped(Bytes& reply, const Payload& write, std::size_t at) {
  reply.push_back(write[at + 1]);
  reply.push_back(write[at]);
}

// Write: device address (4), server (4), port (2, high byte first).
Bytes SmokeNbReply(const Payload& write) {
  Bytes reply(write.begin(), write.begin() + 8);
  PutSwapped(reply, write, 8);
  return reply;
}

// Write: radio block (11), period (2), model, count n, command (n), power-on time (2), speed,
// parity.
Bytes LevelLoraReply(const Payload& write) {
  const std::size_t n = write.at(14);
  Bytes reply(write.begin(), write.begin() + 15);
  PutCommandArea(reply, write, 15, n);
  reply.insert(reply.end(), write.begin() + static_cast<std::ptrdiff_t>(15 + n), write.end());
  return reply;
}

// Write: device address (4), server (4), port (2), period (2), model, count n, command (n),
// power-on time (2), speed, parity; every 16-bit field high byte first.
Bytes LevelNbReply(const Payload& write) {
  const std::size_t n = write.at(13);
  Bytes reply(write.begin(), write.begin() + 8);
  PutSwapped(reply, write, 8);
  PutSwapped(reply, write, 10);
  reply.push_back(write[12]);
  reply.push_back(write[13]);
  PutCommandArea(reply, write, 14, n);
  PutSwapped(reply, write, 14 + n);
  reply.push_back(write[16 + n]);
  reply.push_back(write[17 + n]);
  return reply;
}

struct Side {
  const char* name;
  TerminalKind kind;
  RadioSide side;
  Bytes (*reply)(const Payload& write);
  FieldValues values{};  // over the sample's: the limits of what a field holds
};

void PrintTo(const Side& s, std::ostream* os) {
  *os << s.name;
}

class ReadBackRoundTrip : public ::testing::TestWithParam<Side> {};

TEST_P(ReadBackRoundTrip, DecodedValuesEncodeToTheSameBytes) {
  const Side& s = GetParam();
  // Every value away from the page's default, so that a key lost on the way shows in the bytes.
  FieldValues written = *test::SampleProfile(s.kind).Section(s.side);
  for (const auto& [key, value] : s.values) written[key] = value;
  const auto write = EncodeSection(s.kind, s.side, written);
  ASSERT_TRUE(write.ok()) << write.error().message.Text();

  const Bytes frame =
      test::MakeFrame(FrameTypeOf(s.kind), ReadCode(s.side), s.reply(write.value()));
  const FieldValues readBack = ReadBackValues(s.kind, s.side, test::Decode(frame));
  for (const SettingField& field : SectionFields(s.kind, s.side)) {
    EXPECT_TRUE(readBack.contains(field.key)) << field.key;
  }
  EXPECT_EQ(readBack.size(), SectionFields(s.kind, s.side).size());

  const auto again = EncodeSection(s.kind, s.side, readBack);
  ASSERT_TRUE(again.ok()) << again.error().message.Text();
  EXPECT_EQ(again.value(), write.value());
}

constexpr auto kLora = RadioSide::Lora;
constexpr auto kNb = RadioSide::Nb;

const Side kSides[] = {
    {"th", TerminalKind::Th, kLora, AsWritten},
    {"smoke_lora", TerminalKind::Smoke, kLora, AsWritten},
    {"smoke_nb", TerminalKind::Smoke, kNb, SmokeNbReply},
    {"angle", TerminalKind::Angle, kLora, AsWritten},
    {"level_lora", TerminalKind::Level, kLora, LevelLoraReply},
    {"level_nb", TerminalKind::Level, kNb, LevelNbReply},
    {"vibration", TerminalKind::Vibration, kLora, AsWritten},
    {"th_limits",
     TerminalKind::Th,
     kLora,
     AsWritten,
     {{"frequency", "1023.99"},
      {"node_address", "-2147483648"},
      {"network_address", "255"},
      {"collection_time", "65535"},
      {"temperature_alarm", "-3276"},
      {"humidity_alarm", "0"}}},
    {"smoke_nb_limits",
     TerminalKind::Smoke,
     kNb,
     SmokeNbReply,
     {{"device_address", "-1"}, {"server_address", "255.255.255.255"}, {"remote_port", "65535"}}},
    {"angle_deviation_180", TerminalKind::Angle, kLora, AsWritten, {{"angle_deviation", "180"}}},
    {"level_lora_full_command_area",
     TerminalKind::Level,
     kLora,
     LevelLoraReply,
     {{"sensor_command",
       "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "
       "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E FF"}}},
    {"level_nb_no_command", TerminalKind::Level, kNb, LevelNbReply, {{"sensor_command", ""}}},
    {"vibration_not_numbers",
     TerminalKind::Vibration,
     kLora,
     AsWritten,
     {{"x_alarm", "nan"}, {"y_alarm", "-inf"}, {"z_alarm", "-0.01"}, {"alarm_on", "true"}}},
};

INSTANTIATE_TEST_SUITE_P(EveryKindAndSide, ReadBackRoundTrip, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

// A kind or side added later is not left out of the table above.
TEST(ReadBackRoundTrip, TheTableHoldsEverySideOfEveryKind) {
  for (TerminalKind kind : kTerminalKinds) {
    for (RadioSide side : {kLora, kNb}) {
      const bool listed = std::any_of(std::begin(kSides), std::end(kSides), [&](const Side& s) {
        return s.kind == kind && s.side == side;
      });
      EXPECT_EQ(listed, HasSide(kind, side)) << KindName(kind) << " " << SideName(side);
    }
  }
}

}  // namespace
}  // namespace tarnwick
