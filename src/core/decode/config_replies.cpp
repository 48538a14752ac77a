#include "decode/config_replies.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "decode/value_text.h"
#include "protocol/combo_entries.h"
#include "protocol/control_ids.h"
#include "protocol/radio_block.h"

namespace tarnwick {
namespace {

static_assert(combo_entries::kBreathingTime.size() == kBreathingEntries);
static_assert(combo_entries::kPower.size() == kPowerEntries);

// The sensor command always occupies this many bytes of a liquid-level reply.
constexpr std::size_t kCommandArea = 32;

// Selects `value` in a combo of `entries` entries, or nothing when it lies outside the list.
int ComboIndex(int value, std::size_t entries) {
  return value >= 0 && static_cast<std::size_t>(value) < entries ? value : -1;
}

class Writer {
 public:
  Writer(Page page, std::vector<Effect>& out) : page_(page), out_(out) {}
  void Text(int control, std::string text) {
    out_.push_back(effect::SetText{page_, control, std::move(text)});
  }
  void Combo(int control, int value, std::size_t entries) {
    out_.push_back(effect::SelectCombo{page_, control, ComboIndex(value, entries)});
  }
  void Ip(int control, std::array<std::uint8_t, 4> fields) {
    out_.push_back(effect::SetIp{page_, control, fields});
  }
  void Check(int control, bool checked) {
    out_.push_back(effect::SetCheck{page_, control, checked});
  }
  void Successful() { out_.push_back(effect::SetStatus{kSuccessful}); }

 private:
  Page page_;
  std::vector<Effect>& out_;
};

enum class PowerControl { Shown, Absent };

// Bytes 0 to 10, in the order node address, frequency, breathing time, network address, power.
void RadioBlockInto(Writer& w, const FrameReader& frame, PowerControl power) {
  const auto block = frame.Bytes<kRadioBlockSize>(0);
  RadioView view = DecodeRadioBlock(std::span<const std::uint8_t, kRadioBlockSize>(block));
  w.Text(radio_ids::kNodeAddress, std::move(view.nodeAddress));
  w.Text(radio_ids::kFrequency, std::move(view.frequency));
  w.Combo(radio_ids::kBreathingTime, view.breathingEntry, combo_entries::kBreathingTime.size());
  w.Text(radio_ids::kNetworkAddress, std::move(view.networkAddress));
  if (power == PowerControl::Shown) {
    w.Combo(radio_ids::kPower, view.powerEntry, combo_entries::kPower.size());
  }
}

// A count above the command area shows only the area: the bytes after it are other fields.
std::string CommandText(const FrameReader& frame, std::size_t countOffset) {
  const std::size_t count = std::min<std::size_t>(frame.U8(countOffset), kCommandArea);
  const auto area = frame.Bytes<kCommandArea>(countOffset + 1);
  return FormatHexBytes(std::span<const std::uint8_t>(area).first(count));
}

void Humidity(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Humidity, out);
  RadioBlockInto(w, f, PowerControl::Shown);
  w.Text(humidity_ids::kCollectionTime, FormatInt(f.U16Be(11)));
  w.Text(humidity_ids::kTemperatureAlarm, FormatTemperatureThreshold(f.U16Be(13)));
  w.Text(humidity_ids::kHumidityAlarm, FormatTenthsCut(f.U16Be(15)));
  w.Successful();
}

void SmokeLora(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Smoke, out);
  RadioBlockInto(w, f, PowerControl::Shown);
  // Codes 3 and 5 stand for "9s" and "15s"; anything else falls back to "3s".
  int entry = 0;
  if (f.U8(11) == 3) entry = 1;
  if (f.U8(11) == 5) entry = 2;
  w.Combo(smoke_ids::kCollectionFrequency, entry, combo_entries::kCollectionFrequency.size());
  w.Successful();
}

void SmokeNb(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Smoke, out);
  w.Text(smoke_ids::kNbDeviceAddress, FormatInt(f.I32Be(0), 4));
  w.Ip(smoke_ids::kNbServerIp, f.Bytes<4>(4));
  w.Text(smoke_ids::kNbRemotePort, FormatInt(f.U16Le(8), 2));
  w.Successful();
}

void Angle(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Angle, out);
  // The page has no power control; byte 10 is read by nobody.
  RadioBlockInto(w, f, PowerControl::Absent);
  w.Text(angle_ids::kAngleDeviation, FormatInt(f.U8(11)));
  w.Successful();
}

void LevelLora(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Level, out);
  RadioBlockInto(w, f, PowerControl::Shown);
  w.Text(level_ids::kPeriod, FormatInt(f.U16Be(11)));
  w.Combo(level_ids::kDeviceModel, f.U8(13), combo_entries::kDeviceModel.size());
  w.Text(level_ids::kSensorCommand, CommandText(f, 14));
  w.Text(level_ids::kPowerOnTime, FormatInt(f.U16Be(47)));
  w.Combo(level_ids::kLineSpeed, f.U8(49), combo_entries::kLineSpeed.size());
  w.Combo(level_ids::kLineParity, f.U8(50), combo_entries::kLineParity.size());
  w.Successful();
}

// The NB side sends its 16-bit fields least significant byte first.
void LevelNb(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Level, out);
  w.Text(level_ids::kNbDeviceAddress, FormatInt(f.I32Be(0)));
  w.Ip(level_ids::kNbServerIp, f.Bytes<4>(4));
  w.Text(level_ids::kNbRemotePort, FormatInt(f.U16Le(8)));
  w.Text(level_ids::kNbPeriod, FormatInt(f.U16Le(10)));
  w.Combo(level_ids::kNbDeviceModel, f.U8(12), combo_entries::kDeviceModel.size());
  w.Text(level_ids::kNbSensorCommand, CommandText(f, 13));
  w.Text(level_ids::kNbPowerOnTime, FormatInt(f.U16Le(46)));
  w.Combo(level_ids::kNbLineSpeed, f.U8(48), combo_entries::kLineSpeed.size());
  w.Combo(level_ids::kNbLineParity, f.U8(49), combo_entries::kLineParity.size());
  w.Successful();
}

void Vibration(const FrameReader& f, std::vector<Effect>& out) {
  Writer w(Page::Vibration, out);
  RadioBlockInto(w, f, PowerControl::Shown);
  const bool alarmOn = f.U8(11) != 0;
  w.Check(vibration_ids::kAlarmOn, alarmOn);
  w.Check(vibration_ids::kAlarmOff, !alarmOn);
  w.Text(vibration_ids::kCollectionTime, FormatInt(f.U16Be(12)));
  w.Text(vibration_ids::kTemperatureAlarm, FormatInt(f.U16Be(14)));
  w.Text(vibration_ids::kXAlarm, FormatAxisThreshold(f.F32Le(16)));
  w.Text(vibration_ids::kYAlarm, FormatAxisThreshold(f.F32Le(20)));
  w.Text(vibration_ids::kZAlarm, FormatAxisThreshold(f.F32Le(24)));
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
