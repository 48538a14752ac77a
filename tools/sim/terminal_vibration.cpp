// Vibration terminal, frame type 0xB5. It sends no reports, and answers a write with the
// parameters it now holds.
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"
#include "sim/terminal_kinds.h"

namespace tarnwick::sim {
namespace {

// Runs on commands alone: config_ is its only own state, set to the factory values for the address
// at construction, then handed to Store on writes and sent back on reads.
class VibrationTerminal final : public Terminal {
 public:
  explicit VibrationTerminal(const TerminalSettings& settings)
      : Terminal(TerminalKind::Vibration, settings),
        config_(FactoryConfig(TerminalKind::Vibration, RadioSide::Lora, settings.address)) {}

  Answer OnCommand(std::uint8_t code, std::span<const std::uint8_t> p) override {
    using namespace frame_code;
    switch (code) {
      case kWriteConfig: {
        // Store has to run before the reply is built, because the reply takes its bytes from
        // config_ after the write.
        Answer stored = Store(config_, RadioSide::Lora, p, "parameters");
        // An answer without a payload is passed on unchanged, so the parameters are not sent in
        // its place. Otherwise only the payload is swapped for config_ and the note from Store is
        // kept.
        if (!stored.payload) return stored;
        return Answer::Reply(config_, stored.note);
      }
      case kReadConfig:
        return Answer::Reply(config_, "parameters");
      case kReadVersion:
        return VersionReply(settings_.version, "SHAKE-SIM V1.4.1");
      case kReboot:
        return Answer::Confirm("reset");
      case kPowerTest:
        return Guarded(settings_.testGuard, p, 4, Answer::Confirm("transmit-power test"));
      case kSensitivityTest:
        // Shares testGuard with the transmit-power test, so changing that setting affects both
        // commands.
        return Guarded(settings_.testGuard, p, 4, Answer::Confirm("sensitivity test"));
      default:
        return Answer::Silence("not a command of this terminal");
    }
  }

  // Returns nothing even when an alarm is asked for, and leaves measurements_ untouched.
  std::optional<Report> MakeReport(std::uint32_t, bool) override { return std::nullopt; }

 private:
  Bytes config_;
};

}  // namespace

std::unique_ptr<Terminal> MakeVibrationTerminal(const TerminalSettings& settings) {
  return std::make_unique<VibrationTerminal>(settings);
}

}  // namespace tarnwick::sim
