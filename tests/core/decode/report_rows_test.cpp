/*
 * Decodes report frames and checks the table row that each one inserts. A row starts with the
 * sender's address and the upload time, followed by the measured values and, except on the angle
 * page, a state word. Alarms are also answered with a short acknowledgement, but only while the
 * context says the port is open. The later tests shorten frames or overstate their length, and a
 * row must still come out, with zeros for what was not received.
 */
#include <gtest/gtest.h>

#include "decode/decoder.h"
#include "test_frame.h"

namespace tarnwick::test {
namespace {

constexpr std::string_view kSuccess = kSuccessful;

TEST(ReportRows, TemperatureAlarmAddsRowThenAcknowledges) {
  // Start byte 0x5E, address 0x00003039 (12345), type, code, length 6, six payload bytes, sum and
  // end byte 0x16. The bytes before the sum add up to 0x418, of which the low byte 0x18 is sent.
  const Bytes frame = {0x5E, 0x00, 0x00, 0x30, 0x39, 0xB0, 0x82, 0x06,
                       0x00, 0x24, 0xFF, 0x9C, 0x02, 0x58, 0x18, 0x16};
  // Guards the handwritten bytes: a wrong sum or length fails here and not as a puzzling
  // difference in the effects.
  ASSERT_TRUE(CheckFrame(frame).has_value());
  // The smoke page is visible, yet the row must go to the humidity page, so the report and not the
  // view chooses the table.
  DecodeContext context = Context(Page::Smoke);
  context.portOpen = true;

  // Values are in tenths: 0x0024 is 36 and gives 3.6v, 0xFF9C is -100 and gives -10.0, 0x0258 is
  // 600 and gives 60.0. Bit 5 marks the sixth cell. The row comes before the acknowledgement.
  const std::vector<Effect> expected = {
      effect::InsertRow{Page::Humidity,
                        {"00012345", kNowText, "3.6v", "-10.0℃", "60.0RH", "温度报警"},
                        1U << 5},  // the state is words, the rest data
      effect::WriteBytes{{0x5E, 0x00, 0x00, 0x30, 0x39, 0x16}},
  };
  EXPECT_EQ(Decode(frame, context), expected);
}

TEST(ReportRows, AlarmWithPortClosedAddsRowAndSendsNothing) {
  const Bytes humidity = MakeFrame(0xB0, 0x83, {0x00, 0x24, 0x00, 0xFA, 0x03, 0xE8});
  const Bytes smoke = MakeFrame(0xB1, 0x02, {0x00, 0x1E});
  for (const Bytes& frame : {humidity, smoke}) {
    const auto effects = Decode(frame);  // port closed by default
    // One effect means that neither an acknowledgement nor a status comes with the row.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<effect::InsertRow>(effects[0]));
  }
}

TEST(ReportRows, SmokeAlarmAcknowledgesWithTheReportersAddress) {
  // Four different bytes show a wrong order or a fixed address. The answer carries them raw
  // between 0x5E and 0x16, without length or sum.
  const std::uint8_t address[4] = {0x12, 0x34, 0xAB, 0xCD};
  DecodeContext context = Context();
  context.portOpen = true;
  const auto effects = Decode(MakeFrame(0xB1, 0x02, {0x00, 0x1E}, address), context);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(std::get<effect::WriteBytes>(effects[1]).bytes,
            (Bytes{0x5E, 0x12, 0x34, 0xAB, 0xCD, 0x16}));
}

TEST(ReportRows, OnlyAlarmsAreAcknowledged) {
  DecodeContext context = Context();
  context.portOpen = true;
  // The first pair sets the element type to a pair of ints, so the others can be plain braces and
  // the failure text prints numbers.
  for (auto [type, code] : {std::pair{0xB0, 0x01},
                            {0xB0, 0xE8},
                            {0xB1, 0x01},
                            {0xB1, 0x03},
                            {0xB2, 0x01},
                            {0xB2, 0x02},
                            {0xB3, 0x01}}) {
    // Six payload bytes are enough for the longest report layout here, so no field is missing in
    // any of these frames.
    const auto effects = Decode(MakeFrame(type, code, Bytes(6, 0x11)), context);
    EXPECT_TRUE(All<effect::WriteBytes>(effects).empty()) << std::hex << type << "/" << code;
    EXPECT_EQ(All<effect::InsertRow>(effects).size(), 1u);
  }
}

TEST(ReportRows, TestMeasurementRowThenSuccessful) {
  // Unlike an alarm, the test measurement is followed by the success status and needs no
  // acknowledgement.
  const auto effects = Decode(MakeFrame(0xB0, 0xE8, {0x00, 0x24, 0x00, 0xFA, 0x02, 0x58}));
  const std::vector<Effect> expected = {
      effect::InsertRow{
          Page::Humidity, {"00012345", kNowText, "3.6v", "25.0℃", "60.0RH", "测试数据"}, 1U << 5},
      effect::SetStatus{kSuccess},
  };
  EXPECT_EQ(effects, expected);
}

struct AddressCase {
  Bytes address;
  std::string text;
};

TEST(ReportRows, AddressColumnIsZeroPaddedWithSignFirst) {
  // The four bytes form a signed number, high byte first, so FF FF FF FF is -1. Eight characters
  // is a minimum width that includes the sign: -1 becomes -0000001, while the nine digits of
  // 100000000 are kept whole.
  const AddressCase cases[] = {
      {{0x00, 0x00, 0x00, 0x00}, "00000000"},  {{0x00, 0x00, 0x30, 0x39}, "00012345"},
      {{0x05, 0xF5, 0xE1, 0x00}, "100000000"}, {{0xFF, 0xFF, 0xFF, 0xFF}, "-0000001"},
      {{0xFF, 0xFF, 0xFF, 0xFE}, "-0000002"},  {{0x80, 0x00, 0x00, 0x00}, "-2147483648"},
  };
  for (const auto& c : cases) {
    const auto rows = All<effect::InsertRow>(Decode(MakeFrame(0xB1, 0x01, {0, 0}, c.address)));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], c.text);
  }
}

struct RowCase {
  std::uint8_t type;
  std::uint8_t code;
  Bytes payload;
  Page page;
  std::vector<std::string> valueCells;  // the cells after address and upload time
};

TEST(ReportRows, CellsFollowEachReportLayout) {
  // Voltage is unsigned, so 0xFFFF gives 6553.5v, while temperature is signed, so 0x8000 gives
  // -3276.8. For -0.1 the whole part is 0 and cannot carry the minus, which has to be added
  // separately. 0xFF38 is 65336 in report 0xB2/0x01 but -200 in 0xB2/0x02. The voltage cell
  // precedes the angle even though the payload has them the other way round. Level counts
  // thousandths.
  const RowCase cases[] = {
      // Temperature: sign from the raw value, never a minus before zero.
      {0xB0,
       0x01,
       {0x00, 0x24, 0x00, 0xFA, 0x02, 0x58},
       Page::Humidity,
       {"3.6v", "25.0℃", "60.0RH", "正常上报"}},
      {0xB0,
       0x01,
       {0x00, 0x00, 0x7F, 0xFF, 0x03, 0xE8},
       Page::Humidity,
       {"0.0v", "3276.7℃", "100.0RH", "正常上报"}},
      {0xB0,
       0x01,
       {0x00, 0x24, 0x80, 0x00, 0x00, 0x00},
       Page::Humidity,
       {"3.6v", "-3276.8℃", "0.0RH", "正常上报"}},
      {0xB0,
       0x83,
       {0x00, 0x24, 0xFF, 0xFF, 0x00, 0x00},
       Page::Humidity,
       {"3.6v", "-0.1℃", "0.0RH", "湿度报警"}},
      {0xB0,
       0x01,
       {0x00, 0x24, 0x00, 0x00, 0x00, 0x00},
       Page::Humidity,
       {"3.6v", "0.0℃", "0.0RH", "正常上报"}},
      {0xB0,
       0x82,
       {0xFF, 0xFF, 0xFF, 0xF6, 0x00, 0x01},
       Page::Humidity,
       {"6553.5v", "-1.0℃", "0.1RH", "温度报警"}},
      // Smoke states by code.
      {0xB1, 0x01, {0x00, 0x1E}, Page::Smoke, {"3.0v", "正常心跳"}},
      {0xB1, 0x02, {0x00, 0x1E}, Page::Smoke, {"3.0v", "烟雾报警"}},
      {0xB1, 0x03, {0x00, 0x1E}, Page::Smoke, {"3.0v", "设备自检"}},
      // Tilt value unsigned and without unit; angle signed and first in its payload.
      {0xB2, 0x01, {0x00, 0x24, 0xFF, 0x38}, Page::Angle, {"3.6v", "65336"}},
      {0xB2, 0x02, {0xFF, 0x38, 0x00, 0x24}, Page::Angle, {"3.6v", "-200°"}},
      {0xB2, 0x02, {0x00, 0x2D, 0x00, 0x1E}, Page::Angle, {"3.0v", "45°"}},
      // Level in metres.
      {0xB3, 0x01, {0x00, 0x24, 0xFF, 0xFF}, Page::Level, {"3.6v", "65.535m", "正常上报"}},
      {0xB3, 0x01, {0x00, 0x24, 0x00, 0x01}, Page::Level, {"3.6v", "0.001m", "正常上报"}},
  };
  for (const auto& c : cases) {
    // Adds type and code to every failure in this pass of the loop, since the assertions
    // themselves do not name the case.
    SCOPED_TRACE(testing::Message() << std::hex << int(c.type) << "/" << int(c.code));
    const auto effects = Decode(MakeFrame(c.type, c.code, c.payload));
    const auto rows = All<effect::InsertRow>(effects);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].page, c.page);
    std::vector<std::string> expected = {"00012345", kNowText};
    // The length of the finished row gives the state's bit: a smoke row has four cells and uses
    // bit 3, a level row five and bit 4, a humidity row six and bit 5.
    expected.insert(expected.end(), c.valueCells.begin(), c.valueCells.end());
    EXPECT_EQ(rows[0].cells, expected);
    // The state word, where there is one, is the last cell; numbers and times are data.
    EXPECT_EQ(rows[0].words, c.page == Page::Angle ? 0U : 1U << (expected.size() - 1));
  }
}

TEST(ReportRows, UploadTimeUsesColonBeforeMilliseconds) {
  DecodeContext context = Context();
  // The upload time is taken from the context and not from the frame, so a fixed value makes the
  // cell predictable.
  context.now = LocalTime{2031, 12, 31, 23, 59, 59, 999};
  const auto rows = All<effect::InsertRow>(Decode(MakeFrame(0xB1, 0x01, {0, 0}), context));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[1], "2031-12-31 23:59:59:999");
}

// A report cut short: the missing fields read as zero, never as the sum or end byte.
TEST(ReportRows, ShortReportReadsMissingFieldsAsZero) {
  const auto rows = All<effect::InsertRow>(Decode(MakeFrame(0xB0, 0x01, {0x00, 0x24})));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells,
            (std::vector<std::string>{"00012345", kNowText, "3.6v", "0.0℃", "0.0RH", "正常上报"}));

  // One byte of a two-byte field: the received byte is the high one.
  const auto half = All<effect::InsertRow>(Decode(MakeFrame(0xB3, 0x01, {0x00, 0x24, 0x01})));
  ASSERT_EQ(half.size(), 1u);
  // 0x01 as the high byte gives 0x0100, which is 256 thousandths; as the low byte it would give
  // 0.001m.
  EXPECT_EQ(half[0].cells[3], "0.256m");
}

TEST(ReportRows, ShortestFramesStillDecodeWithinTheirBytes) {
  // Seven bytes pass the frame check; address and payload lie partly beyond them.
  const Bytes seven = {0x5E, 0x00, 0x00, 0x30, 0x39, 0xC7, 0x16};
  // The header is passed in because this frame has no type or code of its own: where they would
  // be, it holds its sum 0xC7 and the end byte. The voltage lies past the end and reads as zero.
  const auto effects = DecodeFrame(seven, FrameHeader{0xB1, 0x01}, Context());
  const auto rows = All<effect::InsertRow>(effects);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"00012345", kNowText, "0.0v", "正常心跳"}));

  // With no bytes at all the address reads as zero too, and the alarm still yields its row.
  const auto empty = DecodeFrame({}, FrameHeader{0xB0, 0x82}, Context());
  const auto emptyRows = All<effect::InsertRow>(empty);
  ASSERT_EQ(emptyRows.size(), 1u);
  EXPECT_EQ(emptyRows[0].cells[0], "00000000");
}

TEST(ReportRows, LengthByteIsNotTrusted) {
  // Claims 40 bytes but carries 6: fields come from what was received.
  const auto rows = All<effect::InsertRow>(
      Decode(MakeFrame(0xB0, 0x01, {0x00, 0x24, 0x00, 0xFA, 0x02, 0x58}, kAddr12345, 40)));
  ASSERT_EQ(rows.size(), 1u);
  // The temperature is 0x00FA, 250 tenths, read in full although the claimed length runs past the
  // payload.
  EXPECT_EQ(rows[0].cells[3], "25.0℃");
}

}  // namespace
}  // namespace tarnwick::test
