// The generic encoder walking a side's description: the refusal it returns first is the
// control the page reads first, where that order differs from the order on the page.
#include "protocol/side_encoder.h"

#include <gtest/gtest.h>

#include "protocol/angle_payload.h"

namespace tarnwick {
namespace {

struct OrderRow {
  const char* name;
  TerminalKind kind;
  RadioSide side;
  FieldValues faults;  // over the page's defaults
  const char* key;     // the refusal's
};

TEST(SideEncoder, TheFirstRefusalIsTheFieldThePageReadsFirst) {
  const OrderRow rows[] = {
      // The node address comes after the breathing time on the page but is read before it.
      {"radio",
       TerminalKind::Th,
       RadioSide::Lora,
       {{"breathing_time", "1ms"}, {"node_address", "x"}},
       "node_address"},
      {"frequency first",
       TerminalKind::Vibration,
       RadioSide::Lora,
       {{"frequency", ""}, {"node_address", "x"}, {"x_alarm", "y"}},
       "frequency"},
      {"level node",
       TerminalKind::Level,
       RadioSide::Lora,
       {{"breathing_time", ""}, {"node_address", "-"}},
       "node_address"},
      // The liquid-level LoRa side reads the model before the command, the NB side after it.
      {"lora model",
       TerminalKind::Level,
       RadioSide::Lora,
       {{"device_model", "?"}, {"sensor_command", "zz"}},
       "device_model"},
      {"nb command",
       TerminalKind::Level,
       RadioSide::Nb,
       {{"device_model", "?"}, {"sensor_command", "zz"}},
       "sensor_command"},
      {"nb period",
       TerminalKind::Level,
       RadioSide::Nb,
       {{"period", "70000"}, {"sensor_command", "zz"}},
       "period"},
  };
  for (const OrderRow& r : rows) {
    FieldValues v = DefaultSection(r.kind, r.side);
    for (const auto& [key, text] : r.faults) v[key] = text;
    const auto result = EncodeSide(r.kind, r.side, v);
    ASSERT_TRUE(IsError(result)) << r.name;
    EXPECT_EQ(ErrorOf(result)->key, r.key) << r.name;
    EXPECT_EQ(ErrorOf(result)->side, r.side) << r.name;
  }
}

TEST(SideEncoder, AMissingKeyReadsAsEmpty) {
  FieldValues v = DefaultSection(TerminalKind::Smoke, RadioSide::Nb);
  v.erase("remote_port");
  const auto result = EncodeSide(TerminalKind::Smoke, RadioSide::Nb, v);
  ASSERT_TRUE(IsError(result));
  EXPECT_EQ(ErrorOf(result)->key, "remote_port");
}

TEST(SideEncoder, ASideTheKindLacksIsRefused) {
  const auto result = EncodeSide(TerminalKind::Th, RadioSide::Nb, {});
  ASSERT_TRUE(IsError(result));
  EXPECT_EQ(ErrorOf(result)->message.Text(), "终端没有 NB 部分");
}

TEST(SideEncoder, TheAngleWriteCarriesItsFixedPowerByte) {
  const auto result = EncodeSide(TerminalKind::Angle, RadioSide::Lora,
                                 DefaultSection(TerminalKind::Angle, RadioSide::Lora));
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.value().size(), kAngleWriteSize);
  EXPECT_EQ(result.value()[10], 6);
}

}  // namespace
}  // namespace tarnwick
