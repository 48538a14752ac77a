#pragma once
// The one description of each setting a terminal holds, per kind and radio side, in the order
// of its page: the key settings files and the command line use, the label the page shows (and
// a refusal names), what kind of value it is, the range a whole number keeps, a combo's
// entries, and where and how its value sits in the side's write payload and configuration
// reply. The generic encoder and decoder walk it; profiles and the command line use its keys.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "kind/terminal_kind.h"
#include "protocol/combo_entries.h"
#include "protocol/encode_result.h"
#include "protocol/field_values.h"
#include "protocol/sensor_command.h"
#include "text/translate_noop.h"

namespace tarnwick {

// Labels of the settings, as the pages show them: a refusal names its field by them.
namespace label {
inline constexpr const char* kFrequency = QT_TRANSLATE_NOOP("core", "发送频率:");
inline constexpr const char* kBreathing = QT_TRANSLATE_NOOP("core", "呼吸时间:");
inline constexpr const char* kPower = QT_TRANSLATE_NOOP("core", "发送功率:");
inline constexpr const char* kSensorCommand = QT_TRANSLATE_NOOP("core", "传感命令:");
inline constexpr const char* kDeviceModel = QT_TRANSLATE_NOOP("core", "设备型号:");
inline constexpr const char* kLineSpeed = QT_TRANSLATE_NOOP("core", "串口速率:");
inline constexpr const char* kLineParity = QT_TRANSLATE_NOOP("core", "串口效验:");
inline constexpr const char* kNodeAddress = QT_TRANSLATE_NOOP("core", "节点地址:");
inline constexpr const char* kDeviceAddress =
    QT_TRANSLATE_NOOP("core", "设备地址:");  // the liquid-level page, the NB areas
inline constexpr const char* kNetworkAddress = QT_TRANSLATE_NOOP("core", "网络地址:");
inline constexpr const char* kCollectionTime = QT_TRANSLATE_NOOP("core", "采集时间:");
inline constexpr const char* kTemperatureAlarm = QT_TRANSLATE_NOOP("core", "温度报警:");
inline constexpr const char* kHumidityAlarm = QT_TRANSLATE_NOOP("core", "湿度报警:");
inline constexpr const char* kSmokeServer = "ip:";
inline constexpr const char* kLevelServer = QT_TRANSLATE_NOOP("core", "ip地址:");
inline constexpr const char* kRemotePort = QT_TRANSLATE_NOOP("core", "远程端口:");
inline constexpr const char* kPeriod = QT_TRANSLATE_NOOP("core", "周期(分钟):");
inline constexpr const char* kPowerOnTime = QT_TRANSLATE_NOOP("core", "供电时长:");
inline constexpr const char* kDeviation = QT_TRANSLATE_NOOP("core", "角度偏差:");
inline constexpr const char* kXAlarm = QT_TRANSLATE_NOOP("core", "X轴报警:");
inline constexpr const char* kYAlarm = QT_TRANSLATE_NOOP("core", "Y轴报警:");
inline constexpr const char* kZAlarm = QT_TRANSLATE_NOOP("core", "Z轴报警:");
inline constexpr const char* kCollectionFrequency = QT_TRANSLATE_NOOP("core", "采集频率:");
inline constexpr const char* kAlarmSwitch = QT_TRANSLATE_NOOP("core", "打开报警");
}  // namespace label

enum class FieldType {
  Whole,          // a whole decimal number ("00012345" is 12345)
  Frequency,      // MHz with decimals, the same when it gives the same register value
  Decimal,        // a single-precision threshold ("90" is "90.00")
  Combo,          // one of `entries`, by its text
  Switch,         // kSwitchOn or kSwitchOff
  ServerAddress,  // "a.b.c.d"
  HexBytes,       // "01 03 00 04"
};

// How a value becomes bytes and back.
enum class Codec : std::uint8_t {
  Whole,                // unsigned, most significant byte first; read back signed when 4 bytes
  Frequency,            // MHz -> the 24-bit register, most significant byte first
  Breathing,            // the entry's two code bytes of the breathing-time table
  ComboIndex,           // the entry's index, one byte
  CollectionFrequency,  // "3s" 0, "9s" 3, "15s" 5; no selection sends 0
  Tenths,               // ten times the value, 16 bits; read back cut toward zero
  SignedTenths,         // the same, 16-bit two's complement; read back with its sign ("-0")
  Deviation,            // whole degrees modulo 180, one byte
  Switch,               // 1 on, 0 off; read back on for any byte but 0
  Ipv4,                 // a.b.c.d, a first
  SensorCommand,        // a count byte, then the bytes; the reply holds a 32-byte area after it
  SensorCommandMod32,   // the same, with the count n % 32 and only the first n % 32 bytes
  Single,               // IEEE-754 single precision, least significant byte first
};

enum class ByteOrder : std::uint8_t { Big, Little };

// Bytes [at, at + width) of a payload.
struct BytePlace {
  std::uint8_t at = 0;
  std::uint8_t width = 0;
};

struct Encoding {
  Codec codec = Codec::Whole;
  // In the write payload. A sensor command's place is its count byte: the command's own bytes
  // follow it and move every later field on by their number, so later places are those of an
  // empty command.
  BytePlace write;
  // In the configuration reply; a sensor command's place covers its count and its area.
  BytePlace reply;
  ByteOrder replyOrder = ByteOrder::Big;  // of a whole number in the reply
  std::uint8_t replyDigits = 0;           // a read-back's zero-padded width, as "%0Nd"
};

// The same place and codec in the write and the reply.
constexpr Encoding SamePlace(Codec codec, std::uint8_t at, std::uint8_t width,
                             std::uint8_t digits = 0) {
  return {.codec = codec, .write = {at, width}, .reply = {at, width}, .replyDigits = digits};
}

// The liquid-level configuration replies keep a fixed area of this many bytes for the sensor
// command, after its count byte.
inline constexpr std::size_t kSensorCommandArea = 32;

// A byte of a side's write and reply that no setting holds, with the value it is written as.
struct FixedByte {
  std::uint8_t at = 0;
  std::uint8_t value = 0;
};

struct SettingField {
  std::string_view key;
  const char* label;  // as the page shows it, e.g. "网络地址:", marked for translation
  FieldType type;
  std::span<const std::string_view> entries{};  // a combo's texts, in list order
  // Whole numbers, and each of the four fields of a server address: the accepted values.
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  // The range as a refusal states it; empty: "lo~hi". A field may accept a little more than it
  // advertises, for the forms its own read-back shows (a negative node address). A decimal
  // states here what its bytes hold; its encoder checks that itself.
  std::string_view shownRange = {};
  // A 4-byte address reads back as a signed number ("-0000001" for FF FF FF FF), which the
  // field takes again so a read-back writes the same bytes; a value a person types is held to
  // the stated 0~hi (see CheckTypedWholeNumber).
  bool negativeReadBack = false;
  Encoding encoding = {};
  // The key of an earlier field of the page that this one is checked before: where the page
  // reads its controls out of their order on the page, a refusal names the field it reads first.
  std::string_view checkBefore = {};
  // What the page shows when it opens, and what a settings file or a command line that leaves
  // the field out writes. A server address's control opens empty; a settings file takes
  // 0.0.0.0 for it.
  std::string_view initial = {};
};

// The limits of the byte widths several fields share.
namespace number_fields {
// Node and device addresses: 4 bytes. The read-back shows them as signed 32-bit numbers
// ("-0000001" for FF FF FF FF), so those pass too and write the same bytes back.
inline constexpr std::int64_t kAddressLo = -2147483648LL;
inline constexpr std::int64_t kAddressHi = 2147483647LL;
inline constexpr std::string_view kAddressRange = "0~2147483647";
inline constexpr std::int64_t kByteHi = 255;   // network address, a server address field
inline constexpr std::int64_t kU16Hi = 65535;  // ports, times, periods: 2 bytes
}  // namespace number_fields

namespace setting_fields {

using T = FieldType;
namespace combo = combo_entries;
namespace n = number_fields;

// The radio block's fields, the same on every page that has them.
inline constexpr SettingField kFrequency{.key = "frequency",
                                         .label = label::kFrequency,
                                         .type = T::Frequency,
                                         // The highest frequency whose register fits 24 bits.
                                         .shownRange = "0~1023.99",
                                         .encoding = SamePlace(Codec::Frequency, 4, 3),
                                         .initial = "434"};
inline constexpr SettingField kBreathing{.key = "breathing_time",
                                         .label = label::kBreathing,
                                         .type = T::Combo,
                                         .entries = combo::kBreathingTime,
                                         .encoding = SamePlace(Codec::Breathing, 7, 2),
                                         .initial = combo_entries::kBreathingTime[4]};
// The radio block's node address, read back as "%08d". The pages read it before the breathing
// time.
constexpr SettingField NodeAddress(const char* label) {
  return {.key = "node_address",
          .label = label,
          .type = T::Whole,
          .lo = n::kAddressLo,
          .hi = n::kAddressHi,
          .shownRange = n::kAddressRange,
          .negativeReadBack = true,
          .encoding = SamePlace(Codec::Whole, 0, 4, 8),
          .checkBefore = "breathing_time",
          .initial = "0"};
}
inline constexpr SettingField kNode = NodeAddress(label::kNodeAddress);
inline constexpr SettingField kNetwork{.key = "network_address",
                                       .label = label::kNetworkAddress,
                                       .type = T::Whole,
                                       .hi = n::kByteHi,
                                       .encoding = SamePlace(Codec::Whole, 9, 1),
                                       .initial = "00"};
inline constexpr SettingField kPower{.key = "power",
                                     .label = label::kPower,
                                     .type = T::Combo,
                                     .entries = combo::kPower,
                                     .encoding = SamePlace(Codec::ComboIndex, 10, 1),
                                     .initial = combo_entries::kPower[6]};

// A whole number of 2 bytes (minutes, seconds, a port) at the same place in write and reply.
constexpr SettingField U16(std::string_view key, const char* label, std::uint8_t at,
                           std::string_view initial) {
  return {.key = key,
          .label = label,
          .type = T::Whole,
          .hi = n::kU16Hi,
          .encoding = SamePlace(Codec::Whole, at, 2),
          .initial = initial};
}

// The same on an NB side: its replies carry 16-bit fields least significant byte first.
constexpr SettingField NbU16(std::string_view key, const char* label, std::uint8_t writeAt,
                             std::uint8_t replyAt, std::string_view initial,
                             std::uint8_t digits = 0) {
  return {.key = key,
          .label = label,
          .type = T::Whole,
          .hi = n::kU16Hi,
          .encoding = {.codec = Codec::Whole,
                       .write = {writeAt, 2},
                       .reply = {replyAt, 2},
                       .replyOrder = ByteOrder::Little,
                       .replyDigits = digits},
          .initial = initial};
}

// A combo sent as its entry's index.
constexpr SettingField Combo(std::string_view key, const char* label,
                             std::span<const std::string_view> entries, std::uint8_t writeAt,
                             std::uint8_t replyAt, std::string_view initial) {
  return {.key = key,
          .label = label,
          .type = T::Combo,
          .entries = entries,
          .encoding = {.codec = Codec::ComboIndex, .write = {writeAt, 1}, .reply = {replyAt, 1}},
          .initial = initial};
}

// The 4-byte device address that opens an NB area, read back as "%0Nd".
constexpr SettingField DeviceAddress(std::uint8_t digits, std::string_view initial) {
  return {.key = "device_address",
          .label = label::kDeviceAddress,
          .type = T::Whole,
          .lo = n::kAddressLo,
          .hi = n::kAddressHi,
          .shownRange = n::kAddressRange,
          .negativeReadBack = true,
          .encoding = SamePlace(Codec::Whole, 0, 4, digits),
          .initial = initial};
}

// The server address that follows it.
constexpr SettingField ServerAddress(const char* label) {
  return {.key = "server_address",
          .label = label,
          .type = T::ServerAddress,
          .hi = n::kByteHi,
          .encoding = SamePlace(Codec::Ipv4, 4, 4),
          .initial = "0.0.0.0"};
}

// The liquid-level sensor command: its count byte at `at`, its bytes after it; the replies
// keep a 32-byte area for them.
constexpr SettingField SensorCommand(Codec codec, std::uint8_t at) {
  return {.key = "sensor_command",
          .label = label::kSensorCommand,
          .type = T::HexBytes,
          .encoding = {.codec = codec, .write = {at, 1}, .reply = {at, 1 + kSensorCommandArea}},
          .initial = kDefaultSensorCommand};
}

constexpr SettingField CheckedBefore(SettingField field, std::string_view key) {
  field.checkBefore = key;
  return field;
}

// The same field opening with another value on its page.
constexpr SettingField OpeningWith(SettingField field, std::string_view initial) {
  field.initial = initial;
  return field;
}

// Opens with 90 on its page.
constexpr SettingField AxisAlarm(std::string_view key, const char* label, std::uint8_t at) {
  // What a single-precision value holds, as the refusal states it.
  return {.key = key,
          .label = label,
          .type = T::Decimal,
          .shownRange = "-3.4E38~3.4E38",
          .encoding = SamePlace(Codec::Single, at, 4),
          .initial = "90"};
}

inline constexpr std::array kHumidity{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    U16("collection_time", label::kCollectionTime, 11, "1"),
    // Ten times it must fit a signed 16-bit field.
    SettingField{.key = "temperature_alarm",
                 .label = label::kTemperatureAlarm,
                 .type = T::Whole,
                 .lo = -3276,
                 .hi = 3276,
                 .encoding = SamePlace(Codec::SignedTenths, 13, 2),
                 .initial = "60"},
    // Ten times it must fit 16 bits. A threshold above 100 %RH is never reached: it is how a
    // technician silences the alarm, so it is not refused.
    SettingField{.key = "humidity_alarm",
                 .label = label::kHumidityAlarm,
                 .type = T::Whole,
                 .hi = 6553,
                 .encoding = SamePlace(Codec::Tenths, 15, 2),
                 .initial = "90"},
};

inline constexpr std::array kSmokeLora{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    SettingField{.key = "collection_frequency",
                 .label = label::kCollectionFrequency,
                 .type = T::Combo,
                 .entries = combo::kCollectionFrequency,
                 .encoding = SamePlace(Codec::CollectionFrequency, 11, 1),
                 .initial = combo::kCollectionFrequency[0]},
};

// Read back as "%04d" and "%02d".
inline constexpr std::array kSmokeNb{
    DeviceAddress(4, "0000"),
    ServerAddress(label::kSmokeServer),
    NbU16("remote_port", label::kRemotePort, 8, 8, "6666", 2),
};

// The angle terminal has no power setting.
inline constexpr std::array kAngle{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    // The page's hint is 1~180 degrees; "0" passes as well: it is how a terminal holding 180
    // reads back, and it writes the same byte.
    SettingField{.key = "angle_deviation",
                 .label = label::kDeviation,
                 .type = T::Whole,
                 .hi = 180,
                 .shownRange = "1~180",
                 .encoding = SamePlace(Codec::Deviation, 11, 1),
                 .initial = "1"},
};

// The angle terminal's power byte, which its page does not show: "Level7".
inline constexpr std::array kAngleFixed{FixedByte{.at = 10, .value = 6}};

inline constexpr std::array kLevelLora{
    kFrequency,
    kBreathing,
    // The liquid-level page calls its node address the device address.
    NodeAddress(label::kDeviceAddress),
    OpeningWith(kNetwork, "0"),
    kPower,
    U16("period", label::kPeriod, 11, "1"),
    Combo("device_model", label::kDeviceModel, combo::kDeviceModel, 13, 13, combo::kDeviceModel[0]),
    SensorCommand(Codec::SensorCommand, 14),
    SettingField{.key = "power_on_time",
                 .label = label::kPowerOnTime,
                 .type = T::Whole,
                 .hi = n::kU16Hi,
                 .encoding = {.codec = Codec::Whole, .write = {15, 2}, .reply = {47, 2}},
                 .initial = "5"},
    Combo("line_speed", label::kLineSpeed, combo::kLineSpeed, 17, 49, combo::kLineSpeed[3]),
    Combo("line_parity", label::kLineParity, combo::kLineParity, 18, 50, combo::kLineParity[0]),
};

inline constexpr std::array kLevelNb{
    DeviceAddress(0, "0"),
    ServerAddress(label::kLevelServer),
    NbU16("remote_port", label::kRemotePort, 8, 8, "6666"),
    NbU16("period", label::kPeriod, 10, 10, "1"),
    Combo("device_model", label::kDeviceModel, combo::kDeviceModel, 12, 12, combo::kDeviceModel[0]),
    // This side reads the command before the model.
    CheckedBefore(SensorCommand(Codec::SensorCommandMod32, 13), "device_model"),
    NbU16("power_on_time", label::kPowerOnTime, 14, 46, "5"),
    Combo("line_speed", label::kLineSpeed, combo::kLineSpeed, 16, 48, combo::kLineSpeed[3]),
    Combo("line_parity", label::kLineParity, combo::kLineParity, 17, 49, combo::kLineParity[0]),
};

inline constexpr std::array kVibration{
    kFrequency,
    kBreathing,
    kNode,
    OpeningWith(kNetwork, "0"),
    kPower,
    SettingField{.key = "alarm_on",
                 .label = label::kAlarmSwitch,
                 .type = T::Switch,
                 .encoding = SamePlace(Codec::Switch, 11, 1),
                 .initial = kSwitchOn},
    U16("collection_time", label::kCollectionTime, 12, "5"),
    // Digits only, sent as entered, and read back as an unsigned 16-bit number.
    U16("temperature_alarm", label::kTemperatureAlarm, 14, "60"),
    AxisAlarm("x_alarm", label::kXAlarm, 16),
    AxisAlarm("y_alarm", label::kYAlarm, 20),
    AxisAlarm("z_alarm", label::kZAlarm, 24),
};

// The field of `fields` with `key`, found while compiling: a key that is not there does not
// build.
consteval const SettingField& FieldIn(std::span<const SettingField> fields, std::string_view key) {
  for (const SettingField& f : fields) {
    if (f.key == key) return f;
  }
  throw "no such setting";
}

}  // namespace setting_fields

// The side's fields; empty when the kind has no such side.
[[nodiscard]] std::span<const SettingField> SectionFields(TerminalKind kind, RadioSide side);

// The bytes of the side's write and reply that no setting holds.
[[nodiscard]] std::span<const FixedByte> SectionFixedBytes(TerminalKind kind, RadioSide side);

// nullptr when the side holds no such key.
[[nodiscard]] const SettingField* FindField(TerminalKind kind, RadioSide side,
                                            std::string_view key);

}  // namespace tarnwick
