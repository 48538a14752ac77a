// Finding a key an object of a JSON text names twice, with where it lies.
#include "profile/repeated_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarnwick {
namespace {

TEST(RepeatedKey, TheFirstKeyNamedTwiceInOneObjectIsFoundWithItsPath) {
  struct Case {
    const char* json;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {R"({"a": 1, "b": 2})", std::nullopt},
      {R"({"a": 1, "a": 1})", "a"},
      {R"({"kind": "th", "lora": {"power": "Level1", "power": "Level2"}})", "lora.power"},
      {R"({"lora": {"x": 1}, "lora": {}})", "lora"},
      // The same key in different objects is no repeat.
      {R"({"lora": {"power": 1}, "nb": {"power": 1}, "power": 1})", std::nullopt},
      {R"({"list": [{"a": 1}, {"a": 2}], "a": 3})", std::nullopt},
      {R"({"list": [{"a": 1, "a": 2}]})", "list.a"},
      {R"({"a": {"b": {"c": 1, "d": 2, "c": 3}}})", "a.b.c"},
      // Keys are compared as they are written.
      {R"({"Power": 1, "power": 2})", std::nullopt},
      // Not JSON: the parser's own error tells.
      {R"({"a": 1, "b")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstRepeatedKey(c.json), c.found) << c.json;
}

}  // namespace
}  // namespace tarnwick
