#include "decode/config_replies.h"

#include "decode/side_decoder.h"

namespace tarnwick {
namespace {

// One side's values, by the keys of its description, sent as one effect.
void Reply(Page page, TerminalKind kind, RadioSide side, const FrameReader& frame,
           std::vector<Effect>& out) {
  out.push_back(effect::SettingValues{page, side, DecodeSide(kind, side, frame.Payload())});
  out.push_back(effect::SetStatus{kSuccessful});
}

}  // namespace

void AppendConfigReply(Handler handler, const FrameReader& frame, std::vector<Effect>& out) {
  using K = TerminalKind;
  constexpr RadioSide kLora = RadioSide::Lora;
  constexpr RadioSide kNb = RadioSide::Nb;
  switch (handler) {
    case Handler::HumidityConfig:
      return Reply(Page::Humidity, K::Th, kLora, frame, out);
    case Handler::SmokeLoraConfig:
      return Reply(Page::Smoke, K::Smoke, kLora, frame, out);
    case Handler::SmokeNbConfig:
      return Reply(Page::Smoke, K::Smoke, kNb, frame, out);
    case Handler::AngleConfig:
      return Reply(Page::Angle, K::Angle, kLora, frame, out);
    case Handler::LevelLoraConfig:
      return Reply(Page::Level, K::Level, kLora, frame, out);
    case Handler::LevelNbConfig:
      return Reply(Page::Level, K::Level, kNb, frame, out);
    case Handler::VibrationParameters:
      return Reply(Page::Vibration, K::Vibration, kLora, frame, out);
    default:
      return;
  }
}

}  // namespace tarnwick
