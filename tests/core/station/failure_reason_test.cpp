// A failed unit's reason names each differing setting as its page does.
#include "station/failure_reason.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

TEST(FailureReasonTest, EachDifferenceIsNamedByThePagesLabel) {
  struct Case {
    TerminalKind kind;
    std::vector<FieldDifference> differences;
    std::string text;
  };
  const Case cases[] = {
      {TerminalKind::Th,
       {{RadioSide::Lora, "network_address", "3", "4"}},
       "网络地址: 写入 3，读回 4"},
      // The liquid-level page calls its node address the device address.
      {TerminalKind::Level,
       {{RadioSide::Lora, "node_address", "00000007", "00000008"}},
       "设备地址: 写入 00000007，读回 00000008"},
      // Both sides have a device address: the NB side's is led by its name.
      {TerminalKind::Smoke,
       {{RadioSide::Nb, "device_address", "0007", "0008"}},
       "NB 设备地址: 写入 0007，读回 0008"},
      {TerminalKind::Th,
       {{RadioSide::Lora, "power", "Level3", "Level7"},
        {RadioSide::Lora, "humidity_alarm", "90", "91"}},
       "发送功率: 写入 Level3，读回 Level7；湿度报警: 写入 90，读回 91"},
      {TerminalKind::Smoke,
       {{RadioSide::Lora, "collection_frequency", "3s", "9s"},
        {RadioSide::Nb, "remote_port", "6666", "6667"}},
       "采集频率: 写入 3s，读回 9s；NB 远程端口: 写入 6666，读回 6667"},
      {TerminalKind::Th, {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DifferencesReason(c.kind, c.differences).Text(), c.text);
  }
}

TEST(FailureReasonTest, TheLabelIsWordsOfItsOwnAndTheValuesData) {
  const CoreMessage m =
      DifferenceMessage(TerminalKind::Th, {RadioSide::Lora, "network_address", "3", "4"});
  ASSERT_EQ(m.args.size(), 3u);
  ASSERT_NE(m.args[0].Words(), nullptr);
  EXPECT_EQ(m.args[0].Words()->format, std::string_view("网络地址:"));
  EXPECT_EQ(m.args[1].data, "3");
  EXPECT_EQ(m.args[2].data, "4");
}

}  // namespace
}  // namespace tarnwick
