/*
 * Turns a sensor frame into effects appended to the caller's list. The route's decoder supplies
 * the value cells, the address and time go in front, and any follow-up effect is queued after the
 * row.
 */
#include "decode/report_rows.h"

#include <string>
#include <utility>

#include "decode/value_text.h"
#include "protocol/radio_block.h"

namespace tarnwick {

void AppendReport(Page page, const FrameRoute& route, const FrameReader& frame,
                  const DecodeContext& context, std::vector<Effect>& out) {
  if (!route.report) return;
  ReportRow row = route.report(route.code, frame);
  std::vector<std::string> cells{FormatAddress8(frame.Address()), FormatUploadTime(context.now)};
  cells.reserve(cells.size() + row.values.size());
  for (std::string& value : row.values) cells.push_back(std::move(value));
  // The state word, where the row has one, is its last cell.
  const std::uint32_t words = row.stateWord ? 1U << (cells.size() - 1) : 0U;
  // Bit n of the mask stands for cell n: two leading cells and two values put the state word in
  // cell 3, so the mask is 8.
  out.push_back(effect::InsertRow{page, std::move(cells), words});

  switch (row.followUp) {
    case ReportFollowUp::AcknowledgeAlarm:
      // With the port closed the row is still added, but no acknowledgement is queued.
      if (context.portOpen) {
        const auto address = frame.AddressBytes();
        const auto ack = AlarmAck(address);
        out.push_back(effect::WriteBytes{{ack.begin(), ack.end()}});
      }
      break;
    case ReportFollowUp::Successful:
      out.push_back(effect::SetStatus{kSuccessful});
      break;
    case ReportFollowUp::None:
      break;
  }
}

}  // namespace tarnwick
