#pragma once
// Configuration read-backs: the payload of a read (or, for the vibration terminal, write)
// reply written back into the controls of the page of its frame type, then "Successful!".
#include <vector>

#include "decode/dispatch.h"
#include "decode/effects.h"
#include "decode/frame_reader.h"

namespace tarnwick {

// `handler` is one of the configuration handlers of the dispatch table.
void AppendConfigReply(Handler handler, const FrameReader& frame, std::vector<Effect>& out);

}  // namespace tarnwick
