#include "profile/profile.h"

#include "profile/section_controls.h"

namespace tarnwick {

Profile DefaultProfile(TerminalKind kind) {
  Profile p;
  p.kind = kind;
  p.lora = DefaultSection(kind, RadioSide::Lora);
  if (HasSide(kind, RadioSide::Nb)) p.nb = DefaultSection(kind, RadioSide::Nb);
  return p;
}

}  // namespace tarnwick
