#pragma once
// Sensor reports: each becomes one row at the top of its page's record list; alarms are then
// acknowledged.
#include <vector>

#include "decode/decoder.h"
#include "decode/frame_reader.h"
#include "kind/frame_route.h"

namespace tarnwick {

// Appends the row `route`'s report decoder lays out (and the acknowledgement or status the
// report calls for) to `out`, for the record list of `page`.
void AppendReport(Page page, const FrameRoute& route, const FrameReader& frame,
                  const DecodeContext& context, std::vector<Effect>& out);

}  // namespace tarnwick
