#include "decode/decoder.h"

#include "decode/config_replies.h"
#include "decode/device_replies.h"
#include "decode/frame_reader.h"
#include "decode/report_rows.h"
#include "kind/kind_table.h"

namespace tarnwick {
namespace {

// The longest reply (vibration parameters) asks for 13 effects; one allocation covers any frame.
constexpr std::size_t kMostEffects = 16;

}  // namespace

std::vector<Effect> DecodeFrame(std::span<const std::uint8_t> frame, FrameHeader header,
                                const DecodeContext& context) {
  std::vector<Effect> out;
  // A type no kind has, or a code the kind has no route for, leaves no trace: nothing is shown,
  // logged or sent.
  const KindInfo* kind = FindKindByFrameType(header.type);
  const FrameRoute* route = kind ? FindRoute(kind->routes, header.code) : nullptr;
  if (!route) return out;

  out.reserve(kMostEffects);
  const FrameReader reader(frame);
  switch (route->handler) {
    case RouteHandler::Report:
      AppendReport(PageOf(kind->kind), *route, reader, context, out);
      break;
    case RouteHandler::Confirmation:
      out.push_back(effect::SetStatus{kSuccessful});
      break;
    case RouteHandler::WriteAddOne:
      AppendWriteAddOne(PageOf(kind->kind), context, out);
      break;
    case RouteHandler::Config:
      AppendConfigReply(kind->kind, route->side, reader, out);
      break;
    case RouteHandler::ConnectVersion:
      AppendConnectVersion(kind->kind, reader, context, out);
      break;
    case RouteHandler::VersionText:
      AppendVersionText(kind->kind, route->side, reader, out);
      break;
    case RouteHandler::NbSignal:
      AppendNbSignal(PageOf(kind->kind), reader, out);
      break;
    case RouteHandler::OpenSerialUpgrade:
      out.push_back(effect::OpenSerialUpgrade{});
      out.push_back(effect::SetStatus{kSuccessful});
      break;
  }
  return out;
}

}  // namespace tarnwick
