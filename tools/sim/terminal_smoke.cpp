// Smoke terminal, frame type 0xB1: a LoRa side and an NB-IoT side.
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"
#include "sim/terminal_kinds.h"

namespace tarnwick::sim {
namespace {

// Reports between self-checks: a terminal checks itself at power-on and now and then.
constexpr std::uint32_t kSelfCheckEvery = 12;

// Serves two configurations, one per radio side, and sends reports that differ only in their code.
// The payload is the battery voltage in each case, so the receiver learns of an alarm or a
// self-check from the report code alone.
class SmokeTerminal final : public Terminal {
 public:
  explicit SmokeTerminal(const TerminalSettings& settings)
      : Terminal(TerminalKind::Smoke, settings),
        lora_(FactoryConfig(TerminalKind::Smoke, RadioSide::Lora, settings.address)),
        nb_(FactoryConfig(TerminalKind::Smoke, RadioSide::Nb, settings.address)) {}

  Answer OnCommand(std::uint8_t code, std::span<const std::uint8_t> p) override {
    using namespace frame_code;
    switch (code) {
      case kWriteConfig:
        return Store(lora_, RadioSide::Lora, p, "LoRa configuration");
      case kReadConfig:
        return Answer::Reply(lora_, "LoRa configuration");
      case kReadVersion:
        return VersionReply(settings_.version, "SMOKE-RF V2.1.4");
      case kNbWriteConfig:
        return Store(nb_, RadioSide::Nb, p, "NB configuration");
      case kNbReadConfig:
        return Answer::Reply(nb_, "NB configuration");
      case kNbReadVersion:
        return VersionReply(settings_.nbVersion, "SMOKE-NB BC95 V1.0.7");
      case kNbReboot:
        return Answer::Confirm("NB reboot");
      case kNbUpgrade: {
        Answer a = Answer::Confirm("NB firmware upgrade: waiting for upgrade packets");
        // The same command code leads to a different effect here than in the level terminal, which
        // sets EnterNbUpgrade. The effect selects the kind of upgrade that follows, so the two
        // must not be swapped.
        a.effect = Effect::EnterSerialUpgrade;
        return a;
      }
      case kNbSignal: {
        // Signal is called once and its value kept, so the byte in the reply and the number in the
        // note agree.
        const std::uint8_t signal = Signal();
        return Answer::Reply({signal}, "signal strength " + std::to_string(signal));
      }
      default:
        return Answer::Silence("not a command of this terminal");
    }
  }

  std::optional<Report> MakeReport(std::uint32_t n, bool alarm) override {
    measurements_.Advance();
    Bytes battery;
    PutU16Be(battery, measurements_.BatteryDecivolts());
    // An alarm is decided before the self-check, so it wins when both fall on the same n: an alarm
    // at n = 13 goes out as kReport2 and that self-check is skipped.
    if (alarm) return Report{frame_code::kReport2, battery, true};
    // Comparing with 1 rather than 0 makes the first report a self-check when counting starts at
    // 1; with a period of 12 the next ones are n = 13 and n = 25.
    const bool selfCheck = n % kSelfCheckEvery == 1;
    return Report{selfCheck ? frame_code::kReport3 : frame_code::kReport1, battery, false};
  }

 private:
  Bytes lora_;
  Bytes nb_;
};

}  // namespace

std::unique_ptr<Terminal> MakeSmokeTerminal(const TerminalSettings& settings) {
  return std::make_unique<SmokeTerminal>(settings);
}

}  // namespace tarnwick::sim
