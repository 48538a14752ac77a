#include "protocol/angle_payload.h"

#include "profile/section_controls.h"
#include "protocol/side_encoder.h"
#include "text/number_text.h"

namespace tarnwick {

std::uint8_t DeviationCode(std::string_view text) {
  return static_cast<std::uint8_t>(TextToInt(text) % 180);
}

EncodeResult<Payload> EncodeAngleWrite(const AngleControls& controls) {
  return EncodeSide(TerminalKind::Angle, RadioSide::Lora, ValuesOf(controls));
}

}  // namespace tarnwick
