#include "text/shown_value.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

struct Case {
  std::string in;
  std::size_t max;
  std::string shown;
};

TEST(ShownValue, KeepsReadableTextAndMarksTheRest) {
  const Case cases[] = {
      {"3000ms", 40, "3000ms"},
      {"", 40, ""},
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcdef\xE2\x80\xA6"},
      // Characters, not bytes: a Chinese value is cut after its fourth character.
      {"\xE6\x97\xA0\xE6\x95\x88\xE7\x9A\x84\xE5\x80\xBC\xE5\x95\x8A", 4,
       "\xE6\x97\xA0\xE6\x95\x88\xE7\x9A\x84\xE5\x80\xBC\xE2\x80\xA6"},
      // A NUL, a line break, DEL and a C1 control would cut or split a log line.
      {std::string("a\0b", 3), 40,
       "a\xEF\xBF\xBD"
       "b"},
      {"a\r\nb", 40,
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
      {"a\x7F"
       "b\xC2\x85",
       40,
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      // Bytes that are no UTF-8: a lone continuation, an overlong form, a cut sequence, a
      // surrogate.
      {"a\x80"
       "b",
       40,
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC0\xAF", 40, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"x\xE6\x97", 40, "x\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", 40, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownValue(c.in, c.max), c.shown) << c.in;
  }
}

TEST(ShownValue, AHugeValueGivesAShortText) {
  const std::string huge(200u << 20, 'x');
  const std::string shown = ShownValue(huge);
  std::string expected(kShownValueChars, 'x');
  expected += "\xE2\x80\xA6";
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace tarnwick
