// Angle terminal, frame type 0xB2: report 0x01 carries the tilt value, 0x02 the angle.
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"
#include "sim/terminal_kinds.h"

namespace tarnwick::sim {
namespace {

// Answers commands from one stored configuration and builds reports from the simulated
// measurements. Reads reply with config_, the same buffer that Store is given on a write;
// MakeReport never looks at it, so a write does not change what the reports carry.
class AngleTerminal final : public Terminal {
 public:
  explicit AngleTerminal(const TerminalSettings& settings)
      : Terminal(TerminalKind::Angle, settings),
        config_(FactoryConfig(TerminalKind::Angle, RadioSide::Lora, settings.address)) {}

  Answer OnCommand(std::uint8_t code, std::span<const std::uint8_t> p) override {
    using namespace frame_code;
    switch (code) {
      case kWriteConfig:
        return Store(config_, RadioSide::Lora, p, "configuration");
      case kReadConfig:
        return Answer::Reply(config_, "configuration");
      case kReadVersion:
        return VersionReply(settings_.version, "ANGLE-SIM V1.0.2");
      default:
        return Answer::Silence("not a command of this terminal");
    }
  }

  // The two reports take turns; they carry their fields in opposite order.
  std::optional<Report> MakeReport(std::uint32_t n, bool) override {
    // Advance comes before the values are read, so both fields of a report belong to the same
    // step. The alarm argument is ignored: a request for an alarm gets the ordinary report, with
    // its last field false.
    measurements_.Advance();
    Bytes out;
    // Odd n sends battery then tilt, even n sends angle then battery: n = 1 gives kReport1, n = 2
    // gives kReport2.
    if (n % 2 == 1) {
      PutU16Be(out, measurements_.BatteryDecivolts());
      PutU16Be(out, measurements_.TiltValue());
      return Report{frame_code::kReport1, out, false};
    }
    PutU16Be(out, static_cast<std::uint16_t>(measurements_.AngleDegrees()));
    PutU16Be(out, measurements_.BatteryDecivolts());
    return Report{frame_code::kReport2, out, false};
  }

 private:
  Bytes config_;
};

}  // namespace

std::unique_ptr<Terminal> MakeAngleTerminal(const TerminalSettings& settings) {
  return std::make_unique<AngleTerminal>(settings);
}

}  // namespace tarnwick::sim
