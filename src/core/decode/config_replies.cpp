#include "decode/config_replies.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "decode/value_text.h"
#include "protocol/combo_entries.h"
#include "protocol/field_schema.h"
#include "protocol/radio_block.h"

namespace tarnwick {
namespace {

using setting_fields::FieldIn;
namespace f = setting_fields;

static_assert(combo_entries::kBreathingTime.size() == kBreathingEntries);
static_assert(combo_entries::kPower.size() == kPowerEntries);

// The sensor command always occupies this many bytes of a liquid-level reply.
constexpr std::size_t kCommandArea = 32;

// One side's values, by the keys of its description, sent as one effect.
class Writer {
 public:
  Writer(Page page, RadioSide side, std::vector<Effect>& out)
      : page_(page), side_(side), out_(out) {}
  void Text(const SettingField& field, std::string text) {
    values_[std::string(field.key)] = std::move(text);
  }
  // The entry `value` of the field's list, or "" (no selection) when it lies outside the list.
  void Combo(const SettingField& field, int value) {
    const bool inList = value >= 0 && static_cast<std::size_t>(value) < field.entries.size();
    Text(field, inList ? std::string(field.entries[static_cast<std::size_t>(value)]) : "");
  }
  void Ip(const SettingField& field, std::array<std::uint8_t, 4> v) {
    Text(field, std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) +
                    "." + std::to_string(v[3]));
  }
  void Switch(const SettingField& field, bool on) { Text(field, on ? kSwitchOn : kSwitchOff); }
  void Successful() {
    out_.push_back(effect::SettingValues{page_, side_, std::move(values_)});
    out_.push_back(effect::SetStatus{kSuccessful});
  }

 private:
  Page page_;
  RadioSide side_;
  std::vector<Effect>& out_;
  FieldValues values_;
};

enum class PowerControl { Shown, Absent };

// Bytes 0 to 10: node address, frequency, breathing time, network address, power.
void RadioBlockInto(Writer& w, const FrameReader& frame, PowerControl power) {
  const auto block = frame.Bytes<kRadioBlockSize>(0);
  RadioView view = DecodeRadioBlock(std::span<const std::uint8_t, kRadioBlockSize>(block));
  w.Text(f::kNode, std::move(view.nodeAddress));
  w.Text(f::kFrequency, std::move(view.frequency));
  w.Combo(f::kBreathing, view.breathingEntry);
  w.Text(f::kNetwork, std::move(view.networkAddress));
  if (power == PowerControl::Shown) w.Combo(f::kPower, view.powerEntry);
}

// A count above the command area shows only the area: the bytes after it are other fields.
std::string CommandText(const FrameReader& frame, std::size_t countOffset) {
  const std::size_t count = std::min<std::size_t>(frame.U8(countOffset), kCommandArea);
  const auto area = frame.Bytes<kCommandArea>(countOffset + 1);
  return FormatHexBytes(std::span<const std::uint8_t>(area).first(count));
}

void Humidity(const FrameReader& r, std::vector<Effect>& out) {
  constexpr auto& kFields = f::kHumidity;
  Writer w(Page::Humidity, RadioSide::Lora, out);
  RadioBlockInto(w, r, PowerControl::Shown);
  w.Text(FieldIn(kFields, "collection_time"), FormatInt(r.U16Be(11)));
  w.Text(FieldIn(kFields, "temperature_alarm"), FormatTemperatureThreshold(r.U16Be(13)));
  w.Text(FieldIn(kFields, "humidity_alarm"), FormatTenthsCut(r.U16Be(15)));
  w.Successful();
}

void SmokeLora(const FrameReader& r, std::vector<Effect>& out) {
  Writer w(Page::Smoke, RadioSide::Lora, out);
  RadioBlockInto(w, r, PowerControl::Shown);
  // Codes 3 and 5 stand for "9s" and "15s"; anything else falls back to "3s".
  int entry = 0;
  if (r.U8(11) == 3) entry = 1;
  if (r.U8(11) == 5) entry = 2;
  w.Combo(FieldIn(f::kSmokeLora, "collection_frequency"), entry);
  w.Successful();
}

void SmokeNb(const FrameReader& r, std::vector<Effect>& out) {
  constexpr auto& kFields = f::kSmokeNb;
  Writer w(Page::Smoke, RadioSide::Nb, out);
  w.Text(FieldIn(kFields, "device_address"), FormatInt(r.I32Be(0), 4));
  w.Ip(FieldIn(kFields, "server_address"), r.Bytes<4>(4));
  w.Text(FieldIn(kFields, "remote_port"), FormatInt(r.U16Le(8), 2));
  w.Successful();
}

void Angle(const FrameReader& r, std::vector<Effect>& out) {
  Writer w(Page::Angle, RadioSide::Lora, out);
  // The page has no power control; byte 10 is read by nobody.
  RadioBlockInto(w, r, PowerControl::Absent);
  w.Text(FieldIn(f::kAngle, "angle_deviation"), FormatInt(r.U8(11)));
  w.Successful();
}

void LevelLora(const FrameReader& r, std::vector<Effect>& out) {
  constexpr auto& kFields = f::kLevelLora;
  Writer w(Page::Level, RadioSide::Lora, out);
  RadioBlockInto(w, r, PowerControl::Shown);
  w.Text(FieldIn(kFields, "period"), FormatInt(r.U16Be(11)));
  w.Combo(FieldIn(kFields, "device_model"), r.U8(13));
  w.Text(FieldIn(kFields, "sensor_command"), CommandText(r, 14));
  w.Text(FieldIn(kFields, "power_on_time"), FormatInt(r.U16Be(47)));
  w.Combo(FieldIn(kFields, "line_speed"), r.U8(49));
  w.Combo(FieldIn(kFields, "line_parity"), r.U8(50));
  w.Successful();
}

// The NB side sends its 16-bit fields least significant byte first.
void LevelNb(const FrameReader& r, std::vector<Effect>& out) {
  constexpr auto& kFields = f::kLevelNb;
  Writer w(Page::Level, RadioSide::Nb, out);
  w.Text(FieldIn(kFields, "device_address"), FormatInt(r.I32Be(0)));
  w.Ip(FieldIn(kFields, "server_address"), r.Bytes<4>(4));
  w.Text(FieldIn(kFields, "remote_port"), FormatInt(r.U16Le(8)));
  w.Text(FieldIn(kFields, "period"), FormatInt(r.U16Le(10)));
  w.Combo(FieldIn(kFields, "device_model"), r.U8(12));
  w.Text(FieldIn(kFields, "sensor_command"), CommandText(r, 13));
  w.Text(FieldIn(kFields, "power_on_time"), FormatInt(r.U16Le(46)));
  w.Combo(FieldIn(kFields, "line_speed"), r.U8(48));
  w.Combo(FieldIn(kFields, "line_parity"), r.U8(49));
  w.Successful();
}

void Vibration(const FrameReader& r, std::vector<Effect>& out) {
  constexpr auto& kFields = f::kVibration;
  Writer w(Page::Vibration, RadioSide::Lora, out);
  RadioBlockInto(w, r, PowerControl::Shown);
  w.Switch(FieldIn(kFields, "alarm_on"), r.U8(11) != 0);
  w.Text(FieldIn(kFields, "collection_time"), FormatInt(r.U16Be(12)));
  w.Text(FieldIn(kFields, "temperature_alarm"), FormatInt(r.U16Be(14)));
  w.Text(FieldIn(kFields, "x_alarm"), FormatAxisThreshold(r.F32Le(16)));
  w.Text(FieldIn(kFields, "y_alarm"), FormatAxisThreshold(r.F32Le(20)));
  w.Text(FieldIn(kFields, "z_alarm"), FormatAxisThreshold(r.F32Le(24)));
  w.Successful();
}

}  // namespace

void AppendConfigReply(Handler handler, const FrameReader& frame, std::vector<Effect>& out) {
  switch (handler) {
    case Handler::HumidityConfig:
      return Humidity(frame, out);
    case Handler::SmokeLoraConfig:
      return SmokeLora(frame, out);
    case Handler::SmokeNbConfig:
      return SmokeNb(frame, out);
    case Handler::AngleConfig:
      return Angle(frame, out);
    case Handler::LevelLoraConfig:
      return LevelLora(frame, out);
    case Handler::LevelNbConfig:
      return LevelNb(frame, out);
    case Handler::VibrationParameters:
      return Vibration(frame, out);
    default:
      return;
  }
}

}  // namespace tarnwick
