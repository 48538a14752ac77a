#pragma once
// Sensor reports: each becomes one row at the top of its page's record list; alarms are then
// acknowledged.
#include <cstdint>
#include <vector>

#include "decode/decoder.h"
#include "decode/dispatch.h"
#include "decode/frame_reader.h"

namespace tarnwick {

// Appends the row (and the acknowledgement or status the report calls for) to `out`.
// `handler` is one of the report handlers of the dispatch table.
void AppendReport(Handler handler, std::uint8_t code, const FrameReader& frame,
                  const DecodeContext& context, std::vector<Effect>& out);

}  // namespace tarnwick
