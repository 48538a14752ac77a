#include "protocol/smoke_payload.h"

#include "profile/section_controls.h"
#include "protocol/side_encoder.h"

namespace tarnwick {

std::uint8_t CollectionFrequencyCode(int entry) {
  switch (entry) {
    case 1:
      return 3;
    case 2:
      return 5;
    default:
      return 0;
  }
}

EncodeResult<Payload> EncodeSmokeLoraWrite(const SmokeLoraControls& controls) {
  return EncodeSide(TerminalKind::Smoke, RadioSide::Lora, ValuesOf(controls));
}

EncodeResult<Payload> EncodeSmokeNbWrite(const SmokeNbControls& controls) {
  return EncodeSide(TerminalKind::Smoke, RadioSide::Nb, ValuesOf(controls));
}

}  // namespace tarnwick
