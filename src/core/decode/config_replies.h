#pragma once
// Configuration read-backs: the payload of a read (or, for the vibration terminal, write)
// reply written back into the controls of one side of its kind's page, then "Successful!".
#include <vector>

#include "decode/effects.h"
#include "decode/frame_reader.h"
#include "kind/terminal_kind.h"

namespace tarnwick {

void AppendConfigReply(TerminalKind kind, RadioSide side, const FrameReader& frame,
                       std::vector<Effect>& out);

}  // namespace tarnwick
