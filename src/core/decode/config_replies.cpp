#include "decode/config_replies.h"

#include "decode/side_decoder.h"
#include "kind/kind_table.h"

namespace tarnwick {

// One side's values, by the keys of its description, sent as one effect.
void AppendConfigReply(TerminalKind kind, RadioSide side, const FrameReader& frame,
                       std::vector<Effect>& out) {
  out.push_back(effect::SettingValues{PageOf(kind), side, DecodeSide(kind, side, frame.Payload())});
  out.push_back(effect::SetStatus{kSuccessful});
}

}  // namespace tarnwick
