/*
 * Drives a KindSearch over an open line: frame types heard earlier are fed in first, then the
 * kinds it names are asked for their version one at a time, until it is done, a send fails, the
 * port goes or a stop comes.
 */
#include "kind_finder.h"

#include "kind/kind_search.h"
#include "kind/kind_table.h"
#include "protocol/frame_types.h"

namespace tarnwick::cli {

FoundKind FindKindOnLine(Line& line, std::optional<TerminalKind> expected,
                         std::chrono::milliseconds limit) {
  // The command that went unanswered was the expected kind's ask.
  KindSearch search(expected, limit, line.Now(), std::chrono::milliseconds{0});
  const auto& heard = line.HeardTypes();
  for (std::size_t type = 0; type < heard.size() && !search.Done(); ++type) {
    // HeardTypes() keeps types but no codes or bytes, so code 0 fills in and no version reply
    // comes from this pass.
    if (heard[type]) (void)search.OnFrame(static_cast<std::uint8_t>(type), 0);
  }
  FoundKind found;
  FrameReceivers receivers;
  receivers.onFrame = [&](std::span<const std::uint8_t> frame, FrameHeader header) {
    if (search.OnFrame(header.type, header.code) && !found.version) {
      found.version = Reply{{frame.begin(), frame.end()}, header};
    }
  };
  while (!search.Done()) {
    if (const auto ask = search.Step(line.Now())) {
      if (!line.Send(FrameTypeOf(*ask), frame_code::kReadVersion)) break;
    }
    if (search.Done()) break;
    line.RunUntil(receivers, search.Deadline(), [&] { return search.Done(); });
    if (line.Lost() || line.StopRequested()) break;
  }
  if (search.Outcome() == KindSearch::State::Found ||
      search.Outcome() == KindSearch::State::Answered) {
    found.kind = search.Kind();
  }
  // A version reply of a type other than the found kind's is dropped, so the two fields never
  // disagree.
  if (found.version && (!found.kind || found.version->header.type != FrameTypeOf(*found.kind))) {
    found.version.reset();
  }
  return found;
}

}  // namespace tarnwick::cli
