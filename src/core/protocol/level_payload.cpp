/*
 * Encodes the two liquid-level writes by turning the page's controls into values by key and
 * leaving checks, order and bytes to EncodeSide.
 */
#include "protocol/level_payload.h"

#include "profile/section_controls.h"
#include "protocol/side_encoder.h"

namespace tarnwick {

EncodeResult<Payload> EncodeLevelLoraWrite(const LevelLoraControls& controls) {
  return EncodeSide(TerminalKind::Level, RadioSide::Lora, ValuesOf(controls));
}

EncodeResult<Payload> EncodeLevelNbWrite(const LevelNbControls& controls) {
  return EncodeSide(TerminalKind::Level, RadioSide::Nb, ValuesOf(controls));
}

}  // namespace tarnwick
