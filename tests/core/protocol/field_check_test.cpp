// Every numeric field of every write: a value just inside its range goes out, one just outside,
// an empty text and a text that is not a number are refused naming the field, its key and
// the allowed range.
#include "protocol/field_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/angle_payload.h"
#include "protocol/humidity_payload.h"
#include "protocol/level_payload.h"
#include "protocol/smoke_payload.h"
#include "protocol/vibration_payload.h"

namespace tarnwick {
namespace {

using Encode = std::function<EncodeResult<Payload>(const std::string&)>;

// One field: `encode` puts the text into otherwise default controls of its page.
struct FieldRow {
  const char* name;
  Encode encode;
  std::string label;
  std::string_view key;              // of the LoRa side, or of the NB side for a row named "NB"
  std::string range;                 // as the message states it
  std::vector<std::string> inside;   // each encodes
  std::vector<std::string> outside;  // each is refused as out of range
};

template <class Controls>
Encode Set(EncodeResult<Payload> (*encoder)(const Controls&), std::string Controls::*field) {
  return [encoder, field](const std::string& text) {
    Controls c;
    c.*field = text;
    return encoder(c);
  };
}

template <class Controls>
Encode SetRadio(EncodeResult<Payload> (*encoder)(const Controls&),
                std::string RadioControls::*field) {
  return [encoder, field](const std::string& text) {
    Controls c;
    c.radio.*field = text;
    return encoder(c);
  };
}

Encode SetAngleRadio(std::string AngleControls::*field) {
  return Set<AngleControls>(&EncodeAngleWrite, field);
}

template <class Controls>
Encode SetServerField(EncodeResult<Payload> (*encoder)(const Controls&), std::size_t index) {
  return [encoder, index](const std::string& text) {
    Controls c;
    c.server = {"10", "1", "2", "3"};
    c.server[index] = text;
    return encoder(c);
  };
}

// The smoke NB payload has no controls with defaults for the server: give it one.
EncodeResult<Payload> SmokeNb(const SmokeNbControls& in) {
  SmokeNbControls c = in;
  for (std::string& f : c.server) {
    if (f.empty()) f = "0";
  }
  return EncodeSmokeNbWrite(c);
}
EncodeResult<Payload> LevelNb(const LevelNbControls& in) {
  LevelNbControls c = in;
  for (std::string& f : c.server) {
    if (f.empty()) f = "0";
  }
  return EncodeLevelNbWrite(c);
}

const std::string kAddr = "0~2147483647";
const std::vector<std::string> kAddrIn = {"0", "2147483647", "-2147483648", "-0000001"};
const std::vector<std::string> kAddrOut = {"2147483648", "9999999999", "-2147483649"};
const std::vector<std::string> kByteIn = {"0", "255", "00"};
const std::vector<std::string> kByteOut = {"256", "300", "-1"};
const std::vector<std::string> kU16In = {"0", "65535"};
const std::vector<std::string> kU16Out = {"65536", "70000", "-1"};
const std::vector<std::string> kFreqIn = {"0", "434", "470.5", "470.50", "1023.99"};
const std::vector<std::string> kFreqOut = {"1024", "1023.998", "-1"};

std::vector<FieldRow> Rows() {
  using H = HumidityControls;
  using S = SmokeLoraControls;
  using A = AngleControls;
  using L = LevelLoraControls;
  using N = LevelNbControls;
  using V = VibrationControls;
  using R = RadioControls;
  return {
      // Temperature/humidity page.
      {"humidity frequency", SetRadio<H>(&EncodeHumidityWrite, &R::frequency),
       "发送频率:", "frequency", "0~1023.99", kFreqIn, kFreqOut},
      {"humidity node", SetRadio<H>(&EncodeHumidityWrite, &R::nodeAddress),
       "节点地址:", "node_address", kAddr, kAddrIn, kAddrOut},
      {"humidity network", SetRadio<H>(&EncodeHumidityWrite, &R::networkAddress),
       "网络地址:", "network_address", "0~255", kByteIn, kByteOut},
      {"humidity collection time", Set<H>(&EncodeHumidityWrite, &H::collectionTime),
       "采集时间:", "collection_time", "0~65535", kU16In, kU16Out},
      {"humidity temperature alarm",
       Set<H>(&EncodeHumidityWrite, &H::temperatureAlarm),
       "温度报警:",
       "temperature_alarm",
       "-3276~3276",
       {"-3276", "3276", "-0", "-10", " -5"},
       {"3277", "-3277"}},
      {"humidity humidity alarm",
       Set<H>(&EncodeHumidityWrite, &H::humidityAlarm),
       "湿度报警:",
       "humidity_alarm",
       "0~100",
       {"0", "100"},
       {"101", "7000", "-1"}},
      // Smoke page, LoRa area and NB area.
      {"smoke frequency", SetRadio<S>(&EncodeSmokeLoraWrite, &R::frequency),
       "发送频率:", "frequency", "0~1023.99", kFreqIn, kFreqOut},
      {"smoke node", SetRadio<S>(&EncodeSmokeLoraWrite, &R::nodeAddress),
       "节点地址:", "node_address", kAddr, kAddrIn, kAddrOut},
      {"smoke network", SetRadio<S>(&EncodeSmokeLoraWrite, &R::networkAddress),
       "网络地址:", "network_address", "0~255", kByteIn, kByteOut},
      {"smoke NB device", Set<SmokeNbControls>(&SmokeNb, &SmokeNbControls::deviceAddress),
       "设备地址:", "device_address", kAddr, kAddrIn, kAddrOut},
      {"smoke NB server 1", SetServerField<SmokeNbControls>(&EncodeSmokeNbWrite, 0),
       "ip:", "server_address", "0~255", kByteIn, kByteOut},
      {"smoke NB server 4", SetServerField<SmokeNbControls>(&EncodeSmokeNbWrite, 3),
       "ip:", "server_address", "0~255", kByteIn, kByteOut},
      {"smoke NB port", Set<SmokeNbControls>(&SmokeNb, &SmokeNbControls::remotePort),
       "远程端口:", "remote_port", "0~65535", kU16In, kU16Out},
      // Angle page: the deviation's hint is 1~180; "0" is how 180 reads back.
      {"angle frequency", SetAngleRadio(&A::frequency), "发送频率:", "frequency", "0~1023.99",
       kFreqIn, kFreqOut},
      {"angle node", SetAngleRadio(&A::nodeAddress), "节点地址:", "node_address", kAddr, kAddrIn,
       kAddrOut},
      {"angle network", SetAngleRadio(&A::networkAddress), "网络地址:", "network_address", "0~255",
       kByteIn, kByteOut},
      {"angle deviation",
       SetAngleRadio(&A::deviation),
       "角度偏差:",
       "angle_deviation",
       "1~180",
       {"1", "180", "0"},
       {"181", "200", "-1"}},
      // Liquid-level page, LoRa area (its node address is "设备地址:") and NB area.
      {"level frequency", SetRadio<L>(&EncodeLevelLoraWrite, &R::frequency),
       "发送频率:", "frequency", "0~1023.99", kFreqIn, kFreqOut},
      {"level device", SetRadio<L>(&EncodeLevelLoraWrite, &R::nodeAddress),
       "设备地址:", "node_address", kAddr, kAddrIn, kAddrOut},
      {"level network", SetRadio<L>(&EncodeLevelLoraWrite, &R::networkAddress),
       "网络地址:", "network_address", "0~255", kByteIn, kByteOut},
      {"level period", Set<L>(&EncodeLevelLoraWrite, &L::period), "周期(分钟):", "period",
       "0~65535", kU16In, kU16Out},
      {"level power-on", Set<L>(&EncodeLevelLoraWrite, &L::powerOnTime),
       "供电时长:", "power_on_time", "0~65535", kU16In, kU16Out},
      {"level NB device", Set<N>(&LevelNb, &N::deviceAddress), "设备地址:", "device_address", kAddr,
       kAddrIn, kAddrOut},
      {"level NB server 2", SetServerField<N>(&EncodeLevelNbWrite, 1), "ip地址:", "server_address",
       "0~255", kByteIn, kByteOut},
      {"level NB port", Set<N>(&LevelNb, &N::remotePort), "远程端口:", "remote_port", "0~65535",
       kU16In, kU16Out},
      {"level NB period", Set<N>(&LevelNb, &N::period), "周期(分钟):", "period", "0~65535", kU16In,
       kU16Out},
      {"level NB power-on", Set<N>(&LevelNb, &N::powerOnTime), "供电时长:", "power_on_time",
       "0~65535", kU16In, kU16Out},
      // Vibration page.
      {"vibration frequency", SetRadio<V>(&EncodeVibrationWrite, &R::frequency),
       "发送频率:", "frequency", "0~1023.99", kFreqIn, kFreqOut},
      {"vibration node", SetRadio<V>(&EncodeVibrationWrite, &R::nodeAddress),
       "节点地址:", "node_address", kAddr, kAddrIn, kAddrOut},
      {"vibration network", SetRadio<V>(&EncodeVibrationWrite, &R::networkAddress),
       "网络地址:", "network_address", "0~255", kByteIn, kByteOut},
      {"vibration collection time", Set<V>(&EncodeVibrationWrite, &V::collectionTime),
       "采集时间:", "collection_time", "0~65535", kU16In, kU16Out},
      {"vibration temperature alarm", Set<V>(&EncodeVibrationWrite, &V::temperatureAlarm),
       "温度报警:", "temperature_alarm", "0~65535", kU16In, kU16Out},
      {"vibration X",
       Set<V>(&EncodeVibrationWrite, &V::xAlarm),
       "X轴报警:",
       "x_alarm",
       "-3.4E38~3.4E38",
       {"0.5", "-1.25", "nan", "inf", "-inf", "-340282346638528859811704183484516925440.00"},
       {"350000000000000000000000000000000000000", "-1" + std::string(39, '0')}},
      {"vibration Y",
       Set<V>(&EncodeVibrationWrite, &V::yAlarm),
       "Y轴报警:",
       "y_alarm",
       "-3.4E38~3.4E38",
       {"90", "-90.00"},
       {}},
      {"vibration Z",
       Set<V>(&EncodeVibrationWrite, &V::zAlarm),
       "Z轴报警:",
       "z_alarm",
       "-3.4E38~3.4E38",
       {"90"},
       {}},
  };
}

void ExpectRefused(const FieldRow& row, const std::string& text, const char* why) {
  const auto r = row.encode(text);
  ASSERT_TRUE(IsError(r)) << row.name << " \"" << text << "\" should be refused";
  EXPECT_EQ(r.error().field, row.label) << row.name << " \"" << text << "\"";
  EXPECT_EQ(r.error().key, row.key) << row.name << " \"" << text << "\"";
  const bool nb = std::string_view(row.name).find("NB") != std::string_view::npos;
  EXPECT_EQ(r.error().side, nb ? RadioSide::Nb : RadioSide::Lora) << row.name;
  EXPECT_NE(r.error().message.Text().find(why), std::string::npos)
      << row.name << " \"" << text << "\": " << r.error().message.Text();
  EXPECT_NE(r.error().message.Text().find(row.range), std::string::npos)
      << row.name << " \"" << text << "\": " << r.error().message.Text();
}

TEST(FieldChecks, EveryNumericFieldOfEveryWrite) {
  for (const FieldRow& row : Rows()) {
    for (const std::string& text : row.inside) {
      const auto r = row.encode(text);
      EXPECT_FALSE(IsError(r)) << row.name << " \"" << text
                               << "\": " << (IsError(r) ? r.error().message.Text() : "");
    }
    for (const std::string& text : row.outside) ExpectRefused(row, text, "超出范围");
    ExpectRefused(row, "", "不能为空");
    ExpectRefused(row, "   ", "不能为空");
    ExpectRefused(row, "abc", "不是有效的数字");
    ExpectRefused(row, "12abc", "不是有效的数字");
  }
}

// The examples of the mended faults: none of these reaches a terminal any more.
TEST(FieldChecks, FormerlyClampedOrWrappedValues) {
  HumidityControls h;
  h.radio.networkAddress = "300";  // was written as 44
  EXPECT_EQ(EncodeHumidityWrite(h).error().field, "网络地址:");
  h = {};
  h.collectionTime = "70000";  // was 4464
  EXPECT_EQ(EncodeHumidityWrite(h).error().field, "采集时间:");
  h = {};
  h.humidityAlarm = "7000";  // was 446
  EXPECT_EQ(EncodeHumidityWrite(h).error().field, "湿度报警:");
  h = {};
  h.radio.frequency = "";  // was 0.00 MHz
  EXPECT_EQ(EncodeHumidityWrite(h).error().field, "发送频率:");
  AngleControls a;
  a.deviation = "181";  // was 1
  EXPECT_EQ(EncodeAngleWrite(a).error().field, "角度偏差:");
}

// The first refused field is the first one the page reads.
TEST(FieldChecks, FirstFieldInReadingOrderIsNamed) {
  HumidityControls h;
  h.radio.frequency = "x";
  h.radio.nodeAddress = "x";
  h.humidityAlarm = "x";
  EXPECT_EQ(EncodeHumidityWrite(h).error().key, "frequency");
  h.radio.frequency = "434";
  EXPECT_EQ(EncodeHumidityWrite(h).error().key, "node_address");
  LevelNbControls n;
  n.server = {"1", "", "3", "4"};
  n.remotePort = "x";
  EXPECT_EQ(EncodeLevelNbWrite(n).error().key, "server_address");
}

}  // namespace
}  // namespace tarnwick
