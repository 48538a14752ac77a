// Liquid-level collector, frame type 0xB3: a LoRa side and an NB-IoT side, each with its own
// sensor settings.
#include "protocol/frame_types.h"
#include "sim/config_layouts.h"
#include "sim/terminal_kinds.h"

namespace tarnwick::sim {
namespace {

// Keeps one configuration per radio side and picks between them by command code: each side has its
// own codes for write, read, version and reboot. Writing one side hands Store only that side's
// buffer, so the other side's settings stay as they were.
class LevelTerminal final : public Terminal {
 public:
  explicit LevelTerminal(const TerminalSettings& settings)
      : Terminal(TerminalKind::Level, settings),
        lora_(FactoryConfig(TerminalKind::Level, RadioSide::Lora, settings.address)),
        nb_(FactoryConfig(TerminalKind::Level, RadioSide::Nb, settings.address)) {}

  Answer OnCommand(std::uint8_t code, std::span<const std::uint8_t> p) override {
    using namespace frame_code;
    switch (code) {
      case kWriteConfig:
        return Store(lora_, RadioSide::Lora, p, "LoRa configuration");
      case kReadConfig:
        return Answer::Reply(lora_, "LoRa configuration");
      case kReadVersion:
        return VersionReply(settings_.version, "LEVEL-LORA V3.2.0");
      case kReboot:
        return Answer::Confirm("LoRa reset");
      case kEnterUpgrade:
        // The confirmation is prepared first and passed to Guarded along with the payload and the
        // configured guard. The NB upgrade command below takes no guard and ignores its payload.
        return Guarded(settings_.upgradeGuard, p, 2, Answer::Confirm("LoRa enter upgrade"));
      case kNbWriteConfig:
        return Store(nb_, RadioSide::Nb, p, "NB configuration");
      case kNbReadConfig:
        return Answer::Reply(nb_, "NB configuration");
      case kNbReadVersion:
        return VersionReply(settings_.nbVersion, "LEVEL-NB BC28 V1.1.0");
      case kNbReboot:
        return Answer::Confirm("NB reset");
      case kNbUpgrade: {
        Answer a = Answer::Confirm("NB enter upgrade: waiting for upgrade packets");
        // The effect travels with the answer because this class keeps no upgrade state of its own;
        // whoever handles the answer has to act on it.
        a.effect = Effect::EnterNbUpgrade;
        return a;
      }
      default:
        return Answer::Silence("not a command of this terminal");
    }
  }

  std::optional<Report> MakeReport(std::uint32_t, bool) override {
    measurements_.Advance();
    Bytes out;
    // Four bytes, battery first: a level of 1500 mm goes out as 05 DC in the last two. The report
    // number and the alarm flag play no part.
    PutU16Be(out, measurements_.BatteryDecivolts());
    PutU16Be(out, measurements_.LevelMillimetres());
    return Report{frame_code::kReport1, out, false};
  }

 private:
  Bytes lora_;
  Bytes nb_;
};

}  // namespace

std::unique_ptr<Terminal> MakeLevelTerminal(const TerminalSettings& settings) {
  return std::make_unique<LevelTerminal>(settings);
}

}  // namespace tarnwick::sim
