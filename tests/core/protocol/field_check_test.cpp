// Every numeric field of every write: a value just inside its range goes out, one just outside,
// an empty text and a text that is not a number are refused naming the field, its key and
// the allowed range.
#include "protocol/field_check.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/protocol/encode_test_support.h"
#include "protocol/side_encoder.h"

namespace tarnwick {
namespace {

using Encode = std::function<EncodeResult<Payload>(const std::string&)>;

// One field: `encode` puts the text into the otherwise default values of its page.
struct FieldRow {
  // Printed with each failure, and also read by ExpectRefused: the letters "NB" in it decide which
  // side the error must name, so a new row's name has to follow that.
  const char* name;
  Encode encode;
  // Compared exactly with the error's field. Pages may label the same key differently:
  // server_address is "ip:" on the smoke page and "ip地址:" on the level page.
  std::string label;
  std::string_view key;              // of the LoRa side, or of the NB side for a row named "NB"
  std::string range;                 // as the message states it
  // Texts at or near the limits, plus odd forms that must still pass, such as "00" or "-0".
  std::vector<std::string> inside;   // each encodes
  std::vector<std::string> outside;  // each is refused as out of range
};

// The text as setting `key` of the side, its other settings as the page opens with them.
Encode Set(TerminalKind kind, RadioSide side, std::string_view key) {
  // Captures by value because the returned function outlives this call. `key` is only a view, so
  // the characters behind it must live as long as the function does; the rows pass string
  // literals.
  return [=](const std::string& text) {
    return EncodeSide(kind, side, testing::ValuesWith(kind, side, {{key, text}}));
  };
}

Encode Lora(TerminalKind kind, std::string_view key) {
  return Set(kind, RadioSide::Lora, key);
}

Encode Nb(TerminalKind kind, std::string_view key) {
  return Set(kind, RadioSide::Nb, key);
}

// The text as field `index` of the server address 10.1.2.3.
Encode SetServerField(TerminalKind kind, std::size_t index) {
  // `index` is not checked, so it must be 0 to 3. The array is made anew in each call, so one text
  // leaves no trace in the next.
  return [=](const std::string& text) {
    std::array<std::string, 4> fields = {"10", "1", "2", "3"};
    fields[index] = text;
    // The text is joined in as it stands. An empty text at index 1 gives "10..2.3", which lets the
    // empty and non-numeric cases apply to a single part of the address as they do to a whole
    // field.
    const std::string address = fields[0] + "." + fields[1] + "." + fields[2] + "." + fields[3];
    return EncodeSide(kind, RadioSide::Nb,
                      testing::ValuesWith(kind, RadioSide::Nb, {{"server_address", address}}));
  };
}

// The message states only the non-negative half. The lists below show that the whole signed 32-bit
// range is taken, down to -2147483648, and that one step beyond either end is refused.
const std::string kAddr = "0~2147483647";
const std::vector<std::string> kAddrIn = {"0", "2147483647", "-2147483648", "-0000001"};
const std::vector<std::string> kAddrOut = {"2147483648", "9999999999", "-2147483649"};
// These lists hold the byte limits: 255 is the last value that fits, 256 the first that does not.
// "00" shows that leading zeros do no harm.
const std::vector<std::string> kByteIn = {"0", "255", "00"};
const std::vector<std::string> kByteOut = {"256", "300", "-1"};
const std::vector<std::string> kU16In = {"0", "65535"};
const std::vector<std::string> kU16Out = {"65536", "70000", "-1"};
// The upper limit follows from a 16-bit register in steps of 1/64 MHz: 1023.99 x 64 = 65535.36 is
// still at its top value 65535, while 1024 x 64 = 65536 no longer fits. 1023.998 lies below 1024
// and is refused all the same.
const std::vector<std::string> kFreqIn = {"0", "434", "470.5", "470.50", "1023.99"};
const std::vector<std::string> kFreqOut = {"1024", "1023.998", "-1"};

std::vector<FieldRow> Rows() {
  constexpr TerminalKind H = TerminalKind::Th;
  constexpr TerminalKind S = TerminalKind::Smoke;
  constexpr TerminalKind A = TerminalKind::Angle;
  constexpr TerminalKind L = TerminalKind::Level;
  constexpr TerminalKind V = TerminalKind::Vibration;
  // A row lists name, encoder, label, key, range, accepted texts and refused texts. The alarm
  // limits of the first page match a 16-bit count of tenths: 6553 x 10 = 65530 fits in it and 6554
  // x 10 = 65540 does not; with a sign, 3276 x 10 = 32760 fits and 3277 x 10 = 32770 does not. The
  // axis alarms take any float, including nan and the infinities, but refuse finite numbers beyond
  // its largest value. An empty refused list just skips that check; the empty and non-numeric
  // texts are still tried.
  return {
      // Temperature/humidity page.
      {"humidity frequency", Lora(H, "frequency"), "发送频率:", "frequency", "0~1023.99", kFreqIn,
       kFreqOut},
      {"humidity node", Lora(H, "node_address"), "节点地址:", "node_address", kAddr, kAddrIn,
       kAddrOut},
      {"humidity network", Lora(H, "network_address"), "网络地址:", "network_address", "0~255",
       kByteIn, kByteOut},
      {"humidity collection time", Lora(H, "collection_time"), "采集时间:", "collection_time",
       "0~65535", kU16In, kU16Out},
      {"humidity temperature alarm",
       Lora(H, "temperature_alarm"),
       "温度报警:",
       "temperature_alarm",
       "-3276~3276",
       {"-3276", "3276", "-0", "-10", " -5"},
       {"3277", "-3277"}},
      {"humidity humidity alarm",
       Lora(H, "humidity_alarm"),
       "湿度报警:",
       "humidity_alarm",
       "0~6553",
       {"0", "100", "101", "6553"},
       {"6554", "7000", "-1"}},
      // Smoke page, LoRa area and NB area.
      {"smoke frequency", Lora(S, "frequency"), "发送频率:", "frequency", "0~1023.99", kFreqIn,
       kFreqOut},
      {"smoke node", Lora(S, "node_address"), "节点地址:", "node_address", kAddr, kAddrIn,
       kAddrOut},
      {"smoke network", Lora(S, "network_address"), "网络地址:", "network_address", "0~255",
       kByteIn, kByteOut},
      {"smoke NB device", Nb(S, "device_address"), "设备地址:", "device_address", kAddr, kAddrIn,
       kAddrOut},
      {"smoke NB server 1", SetServerField(S, 0), "ip:", "server_address", "0~255", kByteIn,
       kByteOut},
      {"smoke NB server 4", SetServerField(S, 3), "ip:", "server_address", "0~255", kByteIn,
       kByteOut},
      {"smoke NB port", Nb(S, "remote_port"), "远程端口:", "remote_port", "0~65535", kU16In,
       kU16Out},
      // Angle page: the deviation's hint is 1~180; "0" is how 180 reads back.
      {"angle frequency", Lora(A, "frequency"), "发送频率:", "frequency", "0~1023.99", kFreqIn,
       kFreqOut},
      {"angle node", Lora(A, "node_address"), "节点地址:", "node_address", kAddr, kAddrIn,
       kAddrOut},
      {"angle network", Lora(A, "network_address"), "网络地址:", "network_address", "0~255",
       kByteIn, kByteOut},
      {"angle deviation",
       Lora(A, "angle_deviation"),
       "角度偏差:",
       "angle_deviation",
       "1~180",
       {"1", "180", "0"},
       {"181", "200", "-1"}},
      // Liquid-level page, LoRa area (its node address is "设备地址:") and NB area.
      {"level frequency", Lora(L, "frequency"), "发送频率:", "frequency", "0~1023.99", kFreqIn,
       kFreqOut},
      {"level device", Lora(L, "node_address"), "设备地址:", "node_address", kAddr, kAddrIn,
       kAddrOut},
      {"level network", Lora(L, "network_address"), "网络地址:", "network_address", "0~255",
       kByteIn, kByteOut},
      {"level period", Lora(L, "period"), "周期(分钟):", "period", "0~65535", kU16In, kU16Out},
      {"level power-on", Lora(L, "power_on_time"), "供电时长:", "power_on_time", "0~65535", kU16In,
       kU16Out},
      {"level NB device", Nb(L, "device_address"), "设备地址:", "device_address", kAddr, kAddrIn,
       kAddrOut},
      {"level NB server 2", SetServerField(L, 1), "ip地址:", "server_address", "0~255", kByteIn,
       kByteOut},
      {"level NB port", Nb(L, "remote_port"), "远程端口:", "remote_port", "0~65535", kU16In,
       kU16Out},
      {"level NB period", Nb(L, "period"), "周期(分钟):", "period", "0~65535", kU16In, kU16Out},
      {"level NB power-on", Nb(L, "power_on_time"), "供电时长:", "power_on_time", "0~65535", kU16In,
       kU16Out},
      // Vibration page.
      {"vibration frequency", Lora(V, "frequency"), "发送频率:", "frequency", "0~1023.99", kFreqIn,
       kFreqOut},
      {"vibration node", Lora(V, "node_address"), "节点地址:", "node_address", kAddr, kAddrIn,
       kAddrOut},
      {"vibration network", Lora(V, "network_address"), "网络地址:", "network_address", "0~255",
       kByteIn, kByteOut},
      {"vibration collection time", Lora(V, "collection_time"), "采集时间:", "collection_time",
       "0~65535", kU16In, kU16Out},
      {"vibration temperature alarm", Lora(V, "temperature_alarm"),
       "温度报警:", "temperature_alarm", "0~65535", kU16In, kU16Out},
      {"vibration X",
       Lora(V, "x_alarm"),
       "X轴报警:",
       "x_alarm",
       "-3.4E38~3.4E38",
       {"0.5", "-1.25", "nan", "inf", "-inf", "-340282346638528859811704183484516925440.00"},
       {"350000000000000000000000000000000000000", "-1" + std::string(39, '0')}},
      {"vibration Y",
       Lora(V, "y_alarm"),
       "Y轴报警:",
       "y_alarm",
       "-3.4E38~3.4E38",
       {"90", "-90.00"},
       {}},
      {"vibration Z", Lora(V, "z_alarm"), "Z轴报警:", "z_alarm", "-3.4E38~3.4E38", {"90"}, {}},
  };
}

// Checks one refusal in full: label, key, side, cause and range. `why` is a piece of the message
// that tells the causes apart, so a text refused for the wrong reason fails too.
void ExpectRefused(const FieldRow& row, const std::string& text, const char* why) {
  const auto r = row.encode(text);
  // Ends only this helper, not the calling test, so the remaining texts and rows are still tried.
  // It has to come before the first use of error().
  ASSERT_TRUE(IsError(r)) << row.name << " \"" << text << "\" should be refused";
  EXPECT_EQ(r.error().field, row.label) << row.name << " \"" << text << "\"";
  EXPECT_EQ(r.error().key, row.key) << row.name << " \"" << text << "\"";
  const bool nb = std::string_view(row.name).find("NB") != std::string_view::npos;
  EXPECT_EQ(r.error().side, nb ? RadioSide::Nb : RadioSide::Lora) << row.name;
  EXPECT_NE(r.error().message.Text().find(why), std::string::npos)
      << row.name << " \"" << text << "\": " << r.error().message.Text();
  // The range is expected whatever the cause, so an empty text must also be answered with what is
  // allowed.
  EXPECT_NE(r.error().message.Text().find(row.range), std::string::npos)
      << row.name << " \"" << text << "\": " << r.error().message.Text();
}

TEST(FieldChecks, EveryNumericFieldOfEveryWrite) {
  for (const FieldRow& row : Rows()) {
    for (const std::string& text : row.inside) {
      const auto r = row.encode(text);
      // The message is fetched only when there is an error, because this text is put together only
      // for a failed check but error() has no meaning for a success.
      EXPECT_FALSE(IsError(r)) << row.name << " \"" << text
                               << "\": " << (IsError(r) ? r.error().message.Text() : "");
    }
    for (const std::string& text : row.outside) ExpectRefused(row, text, "超出范围");
    ExpectRefused(row, "", "不能为空");
    // Blanks alone count as empty, not as a bad number. A blank before a number is no obstacle: "
    // -5" is among the accepted temperature alarms.
    ExpectRefused(row, "   ", "不能为空");
    ExpectRefused(row, "abc", "不是有效的数字");
    // The whole text has to be a number; leading digits are not enough to let "12abc" through as
    // 12.
    ExpectRefused(row, "12abc", "不是有效的数字");
  }
}

// The examples of the mended faults: none of these reaches a terminal any more.
TEST(FieldChecks, FormerlyClampedOrWrappedValues) {
  const auto humidity = [](std::string_view key, std::string_view text) {
    return EncodeSide(TerminalKind::Th, RadioSide::Lora,
                      testing::ValuesWith(TerminalKind::Th, RadioSide::Lora, {{key, text}}));
  };
  // The values in the remarks are what is left after wrapping: 300 - 256 = 44 and 70000 - 65536 =
  // 4464. For 7000 it is 7000 x 10 = 70000, again 4464, which is 446 in whole units. The angle 181
  // leaves 1 after division by 180.
  EXPECT_EQ(humidity("network_address", "300").error().field, "网络地址:");    // was written as 44
  EXPECT_EQ(humidity("collection_time", "70000").error().field, "采集时间:");  // was 4464
  EXPECT_EQ(humidity("humidity_alarm", "7000").error().field, "湿度报警:");    // was 446
  EXPECT_EQ(humidity("frequency", "").error().field, "发送频率:");             // was 0.00 MHz
  const auto angle = EncodeSide(TerminalKind::Angle, RadioSide::Lora,
                                testing::ValuesWith(TerminalKind::Angle, RadioSide::Lora,
                                                    {{"angle_deviation", "181"}}));  // was 1
  EXPECT_EQ(angle.error().field, "角度偏差:");
}

// The first refused field is the first one the page reads.
TEST(FieldChecks, FirstFieldInReadingOrderIsNamed) {
  // Three fields are wrong at once, yet an error names just one. Mending the frequency moves the
  // error on to node_address, which shows that the order decides and not the kind of mistake;
  // humidity_alarm stays wrong throughout and is not named.
  FieldValues h =
      testing::ValuesWith(TerminalKind::Th, RadioSide::Lora,
                          {{"frequency", "x"}, {"node_address", "x"}, {"humidity_alarm", "x"}});
  EXPECT_EQ(EncodeSide(TerminalKind::Th, RadioSide::Lora, h).error().key, "frequency");
  h["frequency"] = "434";
  EXPECT_EQ(EncodeSide(TerminalKind::Th, RadioSide::Lora, h).error().key, "node_address");
  // "1..3.4" has an empty second part. The address is read before the port, so it is the one named
  // although both are wrong.
  const FieldValues n = testing::ValuesWith(TerminalKind::Level, RadioSide::Nb,
                                            {{"server_address", "1..3.4"}, {"remote_port", "x"}});
  EXPECT_EQ(EncodeSide(TerminalKind::Level, RadioSide::Nb, n).error().key, "server_address");
}

}  // namespace
}  // namespace tarnwick
