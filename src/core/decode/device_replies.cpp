#include "decode/device_replies.h"

#include <optional>
#include <string>

#include "decode/value_text.h"
#include "decode/version_text.h"
#include "kind/kind_table.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "protocol/radio_block.h"

namespace tarnwick {
namespace {

namespace t = frame_type;
namespace c = frame_code;

struct Field {
  Page page;
  int control;
};

// The version field of the page on show, if that page has one for the connect reply. It is
// the visible page's field, whichever terminal answered.
std::optional<Field> VisibleVersionField(Page visible) {
  switch (visible) {
    case Page::Humidity:
      return Field{Page::Humidity, humidity_ids::kVersion};
    case Page::Smoke:
      return Field{Page::Smoke, smoke_ids::kVersionOrSignal};
    case Page::Angle:
      return Field{Page::Angle, angle_ids::kVersion};
    default:
      return std::nullopt;
  }
}

// Only the kinds that probe answer the connect probe, each on its own page.
Page PageOfConnectType(std::uint8_t type) {
  const KindInfo* info = FindKindByFrameType(type);
  return info ? info->page : Page::Humidity;
}

// The field a version reply goes to; the reply is read with its kind's text buffer.
std::optional<Field> VersionFieldOf(std::uint8_t type, std::uint8_t code) {
  if (type == t::kSmoke && code == c::kNbReadVersion)
    return Field{Page::Smoke, smoke_ids::kVersionOrSignal};
  if (type == t::kLevel && code == c::kReadVersion) return Field{Page::Level, level_ids::kVersion};
  if (type == t::kLevel && code == c::kNbReadVersion)
    return Field{Page::Level, level_ids::kNbVersion};
  if (type == t::kVibration && code == c::kReadVersion)
    return Field{Page::Vibration, vibration_ids::kVersion};
  return std::nullopt;
}

}  // namespace

void AppendConnectVersion(std::uint8_t type, const FrameReader& frame, const DecodeContext& context,
                          std::vector<Effect>& out) {
  std::string text = ReplyText(frame.Payload(), frame.LengthByte(), kShortTextBuffer);
  out.push_back(effect::LogLine{LogSeverity::Reply, {kConnectedLogText}});
  out.push_back(effect::LogLine{LogSeverity::Reply, {kVersionLogFormat, {text}}});
  if (const auto field = VisibleVersionField(context.visiblePage)) {
    out.push_back(effect::SetText{field->page, field->control, std::move(text)});
  }
  out.push_back(effect::SwitchPage{PageOfConnectType(type)});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendVersionText(std::uint8_t type, std::uint8_t code, const FrameReader& frame,
                       std::vector<Effect>& out) {
  const auto field = VersionFieldOf(type, code);
  const KindInfo* kind = FindKindByFrameType(type);
  if (!field || !kind) return;
  out.push_back(
      effect::SetText{field->page, field->control,
                      ReplyText(frame.Payload(), frame.LengthByte(), kind->versionBuffer)});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendNbSignal(const FrameReader& frame, std::vector<Effect>& out) {
  out.push_back(effect::SetText{Page::Smoke, smoke_ids::kVersionOrSignal, FormatInt(frame.U8(0))});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendHumidityWriteConfirmation(const DecodeContext& context, std::vector<Effect>& out) {
  out.reserve(out.size() + 2);  // both effects at once; also spares GCC 12 a false -Wrestrict
  if (context.addOneChecked) {
    // 32-bit wrap-around: 2147483647 is followed by -2147483648.
    const auto next = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(TextToInt(context.humidityNodeAddress)) + 1u);
    out.push_back(
        effect::SetText{Page::Humidity, humidity_ids::kNodeAddress, FormatAddress8(next)});
  }
  out.push_back(effect::SetStatus{kSuccessful});
}

}  // namespace tarnwick
