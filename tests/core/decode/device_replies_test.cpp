/*
 * Decodes hand-built device replies and compares the effects that come back with the expected
 * ones. A connect reply (code 0xE3 with type 0xB0, 0xB1 or 0xB2) logs its version and switches
 * pages, while the other version replies only fill a field on a page fixed by type and code.
 * Version text is bounded by the length byte, the first zero and a buffer size before it is
 * converted from GB18030 to UTF-8. The remaining tests cover signal strength, the serial upgrade
 * and the write confirmation, whose result also depends on the DecodeContext.
 */
#include <gtest/gtest.h>

#include "decode/decoder.h"
#include "decode/version_text.h"
#include "test_frame.h"

namespace tarnwick::test {
namespace {

constexpr RadioSide kLora = RadioSide::Lora;
constexpr RadioSide kNb = RadioSide::Nb;

constexpr std::string_view kSuccess = kSuccessful;

// The payload gets no terminating zero, so the decoder has to find the end of the text by other
// means.
Bytes Text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

TEST(ConnectVersion, WhileLogPageShowsLogsAndSwitchesWithoutFillingAField) {
  const auto effects = Decode(MakeFrame(0xB0, 0xE3, Text("V1.2")), Context(Page::Log));
  // Comparing the whole list also fixes the order, and shows that no ShowVersion is produced while
  // the log page is visible.
  const std::vector<Effect> expected = {
      effect::LogLine{LogSeverity::Reply, "<成功连接到设备...."},
      // The version is data: it fills the format's %1 as the terminal sent it.
      effect::LogLine{LogSeverity::Reply, {"<当前设备版本号:%1", {"V1.2"}}},
      effect::SwitchPage{Page::Humidity},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

// Two pages are involved: the visible one decides which field is filled, the type decides which
// page is shown next. With 0xB1 on the humidity page, the humidity field gets S-7 and the smoke
// page follows.
TEST(ConnectVersion, FillsTheVisiblePagesFieldThenShowsThePageOfItsType) {
  struct Case {
    std::uint8_t type;
    Page visible;
    // Empty for the level and vibration pages, where a connect reply fills no field.
    std::optional<effect::ShowVersion> field;
    Page shown;
  };
  const Case cases[] = {
      {0xB1, Page::Humidity, effect::ShowVersion{Page::Humidity, kLora, "S-7"}, Page::Smoke},
      {0xB0, Page::Humidity, effect::ShowVersion{Page::Humidity, kLora, "S-7"}, Page::Humidity},
      {0xB0, Page::Smoke, effect::ShowVersion{Page::Smoke, kLora, "S-7"}, Page::Humidity},
      {0xB2, Page::Angle, effect::ShowVersion{Page::Angle, kLora, "S-7"}, Page::Angle},
      {0xB2, Page::Level, std::nullopt, Page::Angle},
      {0xB1, Page::Vibration, std::nullopt, Page::Smoke},
  };
  for (const auto& c : cases) {
    const auto effects = Decode(MakeFrame(c.type, 0xE3, Text("S-7")), Context(c.visible));
    // Two log lines, the switch and the status make four, and a filled field makes five. The
    // assertion stops the test before the fixed positions below are read from a shorter list.
    ASSERT_EQ(effects.size(), c.field ? 5u : 4u);
    EXPECT_EQ(
        All<effect::LogLine>(effects),
        (std::vector<effect::LogLine>{{LogSeverity::Reply, "<成功连接到设备...."},
                                      {LogSeverity::Reply, {"<当前设备版本号:%1", {"S-7"}}}}));
    if (c.field) {
      EXPECT_EQ(std::get<effect::ShowVersion>(effects[2]), *c.field);
    }
    // Counted from the back, because the optional field shifts the switch from index 2 to index 3.
    EXPECT_EQ(std::get<effect::SwitchPage>(effects[effects.size() - 2]).page, c.shown);
    EXPECT_EQ(std::get<effect::SetStatus>(effects.back()).text.Text(), kSuccess)
        << std::hex << int(c.type) << " on page " << int(c.visible);
  }
}

TEST(ConnectVersion, EmptyTextEmptiesFieldAndLogsBareLabel) {
  // The second payload has a zero as its first byte, so its text is as empty as that of the first.
  // Filling %1 with nothing leaves just the label, and the field is still written so that an older
  // version does not stay in it.
  for (const Bytes& payload : {Bytes{}, Bytes{0x00, 'V', '1'}}) {
    const auto effects = Decode(MakeFrame(0xB2, 0xE3, payload), Context(Page::Angle));
    EXPECT_EQ(All<effect::LogLine>(effects).at(1).text.Text(), "<当前设备版本号:");
    EXPECT_EQ(VersionOf(effects, Page::Angle), "");
  }
}

struct VersionCase {
  std::uint8_t type;
  std::uint8_t code;
  Page page;
  RadioSide side;
  // Size including the terminator, so 64 leaves room for 63 bytes of text and 128 for 127.
  std::size_t buffer;
};

const VersionCase kVersionReplies[] = {
    {0xB1, 0xD3, Page::Smoke, kNb, 64},
    {0xB3, 0xE3, Page::Level, kLora, 128},
    {0xB3, 0xD3, Page::Level, kNb, 128},
    {0xB5, 0xE3, Page::Vibration, kLora, 128},
};

// With the log page visible a connect reply would write log lines; these replies must not, even
// those that share its code 0xE3.
TEST(VersionReplies, TextGoesToItsPageWithoutLogOrSwitch) {
  for (const auto& c : kVersionReplies) {
    const auto effects = Decode(MakeFrame(c.type, c.code, Text("NB-2.0.1")), Context(Page::Log));
    const std::vector<Effect> expected = {effect::ShowVersion{c.page, c.side, "NB-2.0.1"},
                                          effect::SetStatus{kSuccess}};
    // The casts make the stream print numbers; a uint8_t would come out as a character.
    EXPECT_EQ(effects, expected) << std::hex << int(c.type) << "/" << int(c.code);
  }
}

TEST(VersionReplies, TextIsCutToItsBufferLessTheTerminator) {
  for (const auto& c : kVersionReplies) {
    // 200 bytes exceed the largest buffer and still fit in the one-byte length. The running
    // alphabet reveals text taken from the wrong offset, which a repeated letter would hide.
    Bytes long_text(200);
    for (std::size_t i = 0; i < long_text.size(); ++i) long_text[i] = 'A' + i % 26;
    const auto effects = Decode(MakeFrame(c.type, c.code, long_text));
    const std::string expected(long_text.begin(), long_text.begin() + (c.buffer - 1));
    EXPECT_EQ(VersionOf(effects, c.page, c.side), expected) << c.buffer;
  }
  Bytes long_text(100, 'x');
  // The connect reply has the 64-byte limit too: 63 of the 100 bytes remain.
  const auto connect = Decode(MakeFrame(0xB0, 0xE3, long_text), Context(Page::Humidity));
  EXPECT_EQ(VersionOf(connect, Page::Humidity), std::string(63, 'x'));
}

TEST(VersionReplies, LengthByteBoundsTheText) {
  // Length 3 of a longer payload: only three bytes are text.
  const auto shorter = Decode(MakeFrame(0xB5, 0xE3, Text("V1.2.3"), kAddr12345, 3));
  EXPECT_EQ(VersionOf(shorter, Page::Vibration), "V1.");
  // Length 50 of a 4-byte payload: the sum and end byte never become text.
  const auto longer = Decode(MakeFrame(0xB5, 0xE3, Text("V1.2"), kAddr12345, 50));
  EXPECT_EQ(VersionOf(longer, Page::Vibration), "V1.2");
}

// The zero ends the text even though the payload goes on, so X and Y are dropped.
TEST(VersionReplies, TextStopsAtFirstZero) {
  const auto effects = Decode(MakeFrame(0xB3, 0xE3, {'V', '9', 0x00, 'X', 'Y'}));
  EXPECT_EQ(VersionOf(effects, Page::Level), "V9");
}

TEST(VersionReplies, ChineseTextIsConvertedToUtf8) {
  // "版本" in GB18030 (GBK range).
  const auto effects = Decode(MakeFrame(0xB1, 0xD3, {0xB0, 0xE6, 0xB1, 0xBE, 'V', '1'}));
  EXPECT_EQ(VersionOf(effects, Page::Smoke, kNb), "版本V1");
}

TEST(GbText, ConversionTable) {
  // Some literals are split because a hex escape takes every hex digit after it: unsplit, the B
  // would become part of the number.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"V1.0 build 7", "V1.0 build 7"},
      {"\xC9\xE8\xB1\xB8", "设备"},
      {"\x81\x30\x81\x30", "\xC2\x80"},  // four-byte sequence, U+0080
      {"A\x80"
       "B",
       "A\xEF\xBF\xBD"
       "B"},                          // 0x80 starts no sequence
      {"A\xFF", "A\xEF\xBF\xBD"},     // invalid lead byte at the end
      {"V\xB0", "V\xEF\xBF\xBD"},     // two-byte character cut off by the buffer end
      {"\xB0\x20", "\xEF\xBF\xBD "},  // bad trail byte: the space survives
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Gb18030ToUtf8(in), out);
}

TEST(GbText, CutInsideMultibyteCharacterAtBufferEnd) {
  // 62 ASCII bytes, then a two-byte character whose second byte falls outside the 63.
  Bytes payload(62, 'a');
  // This lead byte has index 62 and is the last one kept; the next byte is cut. Cutting comes
  // before conversion, so the lone lead byte turns into U+FFFD, and the result has 65 bytes, more
  // than the 63 that were kept.
  payload.push_back(0xB0);
  payload.push_back(0xE6);
  const auto effects = Decode(MakeFrame(0xB1, 0xD3, payload));
  EXPECT_EQ(VersionOf(effects, Page::Smoke, kNb), std::string(62, 'a') + "\xEF\xBF\xBD");
}

TEST(OtherReplies, SignalStrengthIsDecimalByteZero) {
  // 0xFF must give 255, so the byte is unsigned. The 0x63 after it has no influence on the result.
  for (auto [byte, text] : {std::pair<std::uint8_t, const char*>{0x1F, "31"}, {0xFF, "255"}}) {
    const std::vector<Effect> expected = {effect::ShowSignal{Page::Smoke, text},
                                          effect::SetStatus{kSuccess}};
    EXPECT_EQ(Decode(MakeFrame(0xB1, 0xD6, {byte, 0x63})), expected);
  }
  EXPECT_EQ(All<effect::ShowSignal>(Decode(MakeFrame(0xB1, 0xD6, {}))).at(0).text, "0");
}

TEST(OtherReplies, NbFotaOpensSerialUpgradeEachTime) {
  const std::vector<Effect> expected = {effect::OpenSerialUpgrade{}, effect::SetStatus{kSuccess}};
  const Bytes frame = MakeFrame(0xB1, 0xD5, {0x00});
  // Decoding the same frame twice must give the same effects, so the first upgrade may not
  // suppress the second.
  EXPECT_EQ(Decode(frame), expected);
  EXPECT_EQ(Decode(frame), expected);
}

struct AddOneCase {
  bool checked;
  std::string text;
  // Empty when no SettingValues effect may appear.
  std::optional<std::string> result;
};

TEST(OtherReplies, HumidityWriteConfirmationAdvancesNodeAddressWhenAddOneChecked) {
  // The text is read as a decimal 32-bit number, so 00000009 gives 10 and text without digits
  // counts as 0. The sum wraps: 2147483647 becomes -2147483648. 9999999999 ends there too, as if
  // held at 2147483647 first; dropping its high bits would give 1410065408 instead. Padding is to
  // eight characters with the sign included, so -5 gives -0000004.
  const AddOneCase cases[] = {
      {true, "00000123", "00000124"},
      {true, "7", "00000008"},
      {true, "", "00000001"},
      {true, "2147483647", "-2147483648"},
      {true, "00000009", "00000010"},
      {true, "9999999999", "-2147483648"},
      {true, "-5", "-0000004"},
      {true, "abc", "00000001"},
      {false, "00000123", std::nullopt},
  };
  for (const auto& c : cases) {
    DecodeContext context = Context(Page::Humidity);
    context.addOneChecked = c.checked;
    context.humidityNodeAddress = c.text;
    std::vector<Effect> expected;
    // The new address comes before the status; with the box unchecked the status is the only
    // effect.
    if (c.result) {
      expected.push_back(
          effect::SettingValues{Page::Humidity, kLora, {{"node_address", *c.result}}});
    }
    expected.push_back(effect::SetStatus{kSuccess});
    EXPECT_EQ(Decode(MakeFrame(0xB0, 0xE1, {0x00}), context), expected) << c.text;
  }
}

}  // namespace
}  // namespace tarnwick::test
