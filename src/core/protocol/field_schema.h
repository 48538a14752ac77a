#pragma once
// The one description of each setting a terminal holds, per kind and radio side, in the order
// of its page: the key settings files and the command line use, the label the page shows (and
// a refusal names), what kind of value it is, the range a whole number keeps and a combo's
// entries. The encoders take their checks from it, read-backs and profiles use its keys.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "kind/terminal_kind.h"
#include "protocol/combo_entries.h"
#include "protocol/encode_result.h"

namespace tarnwick {

enum class FieldType {
  Whole,          // a whole decimal number ("00012345" is 12345)
  Frequency,      // MHz with decimals, the same when it gives the same register value
  Decimal,        // a single-precision threshold ("90" is "90.00")
  Combo,          // one of `entries`, by its text
  Switch,         // kSwitchOn or kSwitchOff
  ServerAddress,  // "a.b.c.d"
  HexBytes,       // "01 03 00 04"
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
                                         .shownRange = "0~1023.99"};
inline constexpr SettingField kBreathing{.key = "breathing_time",
                                         .label = label::kBreathing,
                                         .type = T::Combo,
                                         .entries = combo::kBreathingTime};
inline constexpr SettingField kNode{.key = "node_address",
                                    .label = label::kNodeAddress,
                                    .type = T::Whole,
                                    .lo = n::kAddressLo,
                                    .hi = n::kAddressHi,
                                    .shownRange = n::kAddressRange};
inline constexpr SettingField kNetwork{
    .key = "network_address", .label = label::kNetworkAddress, .type = T::Whole, .hi = n::kByteHi};
inline constexpr SettingField kPower{
    .key = "power", .label = label::kPower, .type = T::Combo, .entries = combo::kPower};

// A whole number of 2 bytes (minutes, seconds, a port).
constexpr SettingField U16(std::string_view key, const char* label) {
  return {.key = key, .label = label, .type = T::Whole, .hi = n::kU16Hi};
}

constexpr SettingField Combo(std::string_view key, const char* label,
                             std::span<const std::string_view> entries) {
  return {.key = key, .label = label, .type = T::Combo, .entries = entries};
}

// A 4-byte device address of an NB area.
constexpr SettingField DeviceAddress() {
  return {.key = "device_address",
          .label = label::kDeviceAddress,
          .type = T::Whole,
          .lo = n::kAddressLo,
          .hi = n::kAddressHi,
          .shownRange = n::kAddressRange};
}

constexpr SettingField ServerAddress(const char* label) {
  return {.key = "server_address", .label = label, .type = T::ServerAddress, .hi = n::kByteHi};
}

constexpr SettingField AxisAlarm(std::string_view key, const char* label) {
  // What a single-precision value holds, as the refusal states it.
  return {.key = key, .label = label, .type = T::Decimal, .shownRange = "-3.4E38~3.4E38"};
}

inline constexpr std::array kHumidity{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    U16("collection_time", label::kCollectionTime),
    // Ten times it must fit a signed 16-bit field.
    SettingField{.key = "temperature_alarm",
                 .label = label::kTemperatureAlarm,
                 .type = T::Whole,
                 .lo = -3276,
                 .hi = 3276},
    // Relative humidity cannot pass 100 %.
    SettingField{
        .key = "humidity_alarm", .label = label::kHumidityAlarm, .type = T::Whole, .hi = 100},
};

inline constexpr std::array kSmokeLora{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    Combo("collection_frequency", label::kCollectionFrequency, combo::kCollectionFrequency),
};

inline constexpr std::array kSmokeNb{
    DeviceAddress(),
    ServerAddress(label::kSmokeServer),
    U16("remote_port", label::kRemotePort),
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
                 .shownRange = "1~180"},
};

inline constexpr std::array kLevelLora{
    kFrequency,
    kBreathing,
    // The liquid-level page calls its node address the device address.
    SettingField{.key = "node_address",
                 .label = label::kDeviceAddress,
                 .type = T::Whole,
                 .lo = n::kAddressLo,
                 .hi = n::kAddressHi,
                 .shownRange = n::kAddressRange},
    kNetwork,
    kPower,
    U16("period", label::kPeriod),
    Combo("device_model", label::kDeviceModel, combo::kDeviceModel),
    SettingField{.key = "sensor_command", .label = label::kSensorCommand, .type = T::HexBytes},
    U16("power_on_time", label::kPowerOnTime),
    Combo("line_speed", label::kLineSpeed, combo::kLineSpeed),
    Combo("line_parity", label::kLineParity, combo::kLineParity),
};

inline constexpr std::array kLevelNb{
    DeviceAddress(),
    ServerAddress(label::kLevelServer),
    U16("remote_port", label::kRemotePort),
    U16("period", label::kPeriod),
    Combo("device_model", label::kDeviceModel, combo::kDeviceModel),
    SettingField{.key = "sensor_command", .label = label::kSensorCommand, .type = T::HexBytes},
    U16("power_on_time", label::kPowerOnTime),
    Combo("line_speed", label::kLineSpeed, combo::kLineSpeed),
    Combo("line_parity", label::kLineParity, combo::kLineParity),
};

inline constexpr std::array kVibration{
    kFrequency,
    kBreathing,
    kNode,
    kNetwork,
    kPower,
    SettingField{.key = "alarm_on", .label = label::kAlarmSwitch, .type = T::Switch},
    U16("collection_time", label::kCollectionTime),
    // Digits only, and read back as an unsigned 16-bit number.
    U16("temperature_alarm", label::kTemperatureAlarm),
    AxisAlarm("x_alarm", label::kXAlarm),
    AxisAlarm("y_alarm", label::kYAlarm),
    AxisAlarm("z_alarm", label::kZAlarm),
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

// nullptr when the side holds no such key.
[[nodiscard]] const SettingField* FindField(TerminalKind kind, RadioSide side,
                                            std::string_view key);

}  // namespace tarnwick
