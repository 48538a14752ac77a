// A record's values as JSON text and back; a text this program did not write gives nothing.
#include "results/unit_values_json.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

TEST(UnitValuesJsonTest, ValuesComeBackAsTheyWereKept) {
  const SideValues sides = {
      {RadioSide::Lora, {{"node_address", "00000124"}, {"power", "Level7"}}},
      {RadioSide::Nb, {{"device_address", "0007"}, {"remote_port", "6666"}}},
  };
  EXPECT_EQ(ParseSideValues(SideValuesJson(sides)), sides);
  EXPECT_EQ(ParseSideValues("{}"), SideValues{});
  EXPECT_EQ(ParseSideValues(R"({"lora":{}})"), (SideValues{{RadioSide::Lora, {}}}));
}

TEST(UnitValuesJsonTest, TextsThatAreNotValuesGiveNothing) {
  for (const std::string text : {
           "", "not json",
           R"({"lora":{"node_address":"0000)",            // cut short
           R"({"frequency":"434"})",                      // no side
           R"({"wifi":{"frequency":"434"}})",             // a side no terminal has
           R"({"lora":{"node_address":124}})",            // a number loses its zeros
           R"({"lora":{"sensor_command":["01","03"]}})",  // not text
           R"({"lora":{"frequency":null}})",              // not text
           R"(["lora"])",                                 // not an object
           "{\"lora\":{\"network_address\":\"\xff\"}}",   // not UTF-8
       }) {
    EXPECT_EQ(ParseSideValues(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tarnwick
