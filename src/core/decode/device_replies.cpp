/*
 * Turns replies that carry no configuration into effects, appended to the caller's list in the
 * order they are to be applied. Nothing is kept between calls: the texts come from the frame, or
 * from the window's state in the context. The connect answer alone looks at the visible page; the
 * others fill the page they are given or the kind's own. Each reply ends with the success status.
 */
#include "decode/device_replies.h"

#include <optional>
#include <string>

#include "decode/value_text.h"
#include "decode/version_text.h"
#include "kind/kind_table.h"
#include "protocol/field_schema.h"
#include "protocol/radio_block.h"

namespace tarnwick {
namespace {

struct VersionBox {
  Page page;
  RadioSide side;
};

// The version box of the page on show, whichever terminal answered, if that page's own kind
// answers the connect probe.
std::optional<VersionBox> VisibleVersionBox(Page visible) {
  const KindInfo* shown = FindKindByPage(visible);
  if (!shown) return std::nullopt;
  // The side comes from the visible kind's own route, not from the terminal that answered; the
  // first matching route decides.
  for (const FrameRoute& route : shown->routes) {
    if (route.handler == RouteHandler::ConnectVersion) return VersionBox{visible, route.side};
  }
  return std::nullopt;
}

}  // namespace

void AppendConnectVersion(TerminalKind kind, const FrameReader& frame, const DecodeContext& context,
                          std::vector<Effect>& out) {
  std::string text = ReplyText(frame.Payload(), frame.LengthByte(), kShortTextBuffer);
  out.push_back(effect::LogLine{LogSeverity::Reply, {kConnectedLogText}});
  out.push_back(effect::LogLine{LogSeverity::Reply, {kVersionLogFormat, {text}}});
  if (const auto box = VisibleVersionBox(context.visiblePage)) {
    // The log line above holds its own copy of the text, so it can be moved here; moved any
    // earlier, the log would show an empty version.
    out.push_back(effect::ShowVersion{box->page, box->side, std::move(text)});
  }
  // With page 1 on show and the kind of page 2 answering, page 1 gets the version and page 2 then
  // opens.
  out.push_back(effect::SwitchPage{PageOf(kind)});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendVersionText(TerminalKind kind, RadioSide side, const FrameReader& frame,
                       std::vector<Effect>& out) {
  out.push_back(effect::ShowVersion{
      PageOf(kind), side,
      ReplyText(frame.Payload(), frame.LengthByte(), InfoOf(kind).versionBuffer)});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendNbSignal(Page page, const FrameReader& frame, std::vector<Effect>& out) {
  // U8 gives 0 for an empty payload, so such a reply shows a signal of zero.
  out.push_back(effect::ShowSignal{page, FormatInt(frame.U8(0))});
  out.push_back(effect::SetStatus{kSuccessful});
}

// The next address is counted from the text on the page, not from the reply, which is not passed
// in: 41 there gives 42. Unchecked, only the status is sent.
void AppendWriteAddOne(Page page, const DecodeContext& context, std::vector<Effect>& out) {
  out.reserve(out.size() + 2);  // both effects at once; also spares GCC 12 a false -Wrestrict
  if (context.addOneChecked) {
    // 32-bit wrap-around: 2147483647 is followed by -2147483648.
    const auto next = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(TextToInt(context.humidityNodeAddress)) + 1u);
    out.push_back(effect::SettingValues{
        page, RadioSide::Lora, {{std::string(setting_fields::kNode.key), FormatAddress8(next)}}});
  }
  out.push_back(effect::SetStatus{kSuccessful});
}

}  // namespace tarnwick
