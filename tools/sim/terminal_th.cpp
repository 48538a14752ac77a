// Temperature/humidity terminal, frame type 0xB0.
#include <algorithm>

#include "protocol/field_schema.h"
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"
#include "sim/terminal_kinds.h"

namespace tarnwick::sim {
namespace {

namespace f = setting_fields;
// Where the held thresholds sit in the configuration.
constexpr std::size_t kTempThresholdAt =
    f::FieldIn(f::kHumidity, "temperature_alarm").encoding.reply.at;
// Both offsets are looked up by field name at compile time, so they follow the schema if the
// layout changes. A renamed field has to be renamed here too.
constexpr std::size_t kHumidityThresholdAt =
    f::FieldIn(f::kHumidity, "humidity_alarm").encoding.reply.at;

// Ties alarms to the stored configuration: MakeReport reads the thresholds out of config_ at the
// moment of the alarm, so a threshold written by command shifts the next alarm value. Reports and
// the test command share one payload builder, Measurement.
class ThTerminal final : public Terminal {
 public:
  explicit ThTerminal(const TerminalSettings& settings)
      : Terminal(TerminalKind::Th, settings),
        config_(FactoryConfig(TerminalKind::Th, RadioSide::Lora, settings.address)) {}

  Answer OnCommand(std::uint8_t code, std::span<const std::uint8_t> p) override {
    using namespace frame_code;
    switch (code) {
      case kWriteConfig:
        return Store(config_, RadioSide::Lora, p, "configuration");
      case kReadConfig:
        return Answer::Reply(config_, "configuration");
      case kReadVersion:
        return VersionReply(settings_.version, "TH-SIM V1.3.0");
      case kReboot:
        return Answer::Confirm("reboot");
      case kEnterUpgrade:
        return Guarded(settings_.upgradeGuard, p, 2, Answer::Confirm("enter upgrade"));
      case kPowerTest:
        return Guarded(settings_.testGuard, p, 4, Answer::Confirm("transmit-power test"));
      case kTemperatureTest:
        // Uses the report layout but does not call Advance, so a test leaves the simulated series
        // where it was.
        return Answer::Reply(Measurement(std::nullopt, std::nullopt), "test measurement");
      default:
        return Answer::Silence("not a command of this terminal");
    }
  }

  std::optional<Report> MakeReport(std::uint32_t, bool alarm) override {
    measurements_.Advance();
    if (!alarm) return Report{frame_code::kReport1, Measurement(std::nullopt, std::nullopt), false};
    // Alarms alternate between temperature and humidity, with the value just past the
    // threshold the terminal holds, as a real alarm would be.
    const bool temperature = (alarms_++ % 2) == 0;
    // alarms_ moves only when an alarm is built, so ordinary reports in between do not upset the
    // alternation. The first alarm is a temperature one.
    if (temperature) {
      // The cast brings back the sign of a threshold below zero: FF 9C reads as -100, and the
      // alarm then reports -85, which is 1.5 degrees above it.
      const auto threshold = static_cast<std::int16_t>(ReadU16Be(config_, kTempThresholdAt));
      return Report{frame_code::kTempAlarm,
                    Measurement(static_cast<std::int16_t>(threshold + 15), std::nullopt), true};
    }
    // Held as int so that adding 20 cannot wrap before the cap is applied. The cap is 1000
    // permille, full humidity: 600 gives 620, while 990 gives 1000 instead of 1010.
    const int threshold = ReadU16Be(config_, kHumidityThresholdAt);
    return Report{
        frame_code::kHumidityAlarm,
        Measurement(std::nullopt, static_cast<std::uint16_t>(std::min(1000, threshold + 20))),
        true};
  }

 private:
  // Battery, temperature and humidity: the layout of the reports and the test measurement.
  Bytes Measurement(std::optional<std::int16_t> temperature,
                    std::optional<std::uint16_t> humidity) {
    Bytes out;
    PutU16Be(out, measurements_.BatteryDecivolts());
    // An absent argument means the current simulated value, so an alarm replaces only the quantity
    // it is about. Negative temperatures go out in two's complement: -85 as FF AB.
    PutU16Be(out, static_cast<std::uint16_t>(
                      temperature.value_or(measurements_.TemperatureDecidegrees())));
    PutU16Be(out, humidity.value_or(measurements_.HumidityPermille()));
    return out;
  }

  Bytes config_;
  std::uint32_t alarms_ = 0;
};

}  // namespace

std::unique_ptr<Terminal> MakeThTerminal(const TerminalSettings& settings) {
  return std::make_unique<ThTerminal>(settings);
}

}  // namespace tarnwick::sim
