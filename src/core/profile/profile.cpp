/*
 * Builds a kind's starting profile: a LoRa section in every case, an NB section where that side
 * exists.
 */
#include "profile/profile.h"

#include "protocol/side_encoder.h"

namespace tarnwick {

Profile DefaultProfile(TerminalKind kind) {
  Profile p;
  p.kind = kind;
  p.lora = DefaultSection(kind, RadioSide::Lora);
  if (HasSide(kind, RadioSide::Nb)) p.nb = DefaultSection(kind, RadioSide::Nb);
  return p;
}

}  // namespace tarnwick
