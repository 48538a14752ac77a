#include "decode/device_replies.h"

#include <optional>
#include <string>

#include "decode/value_text.h"
#include "decode/version_text.h"
#include "kind/kind_table.h"
#include "protocol/field_schema.h"
#include "protocol/frame_types.h"
#include "protocol/radio_block.h"

namespace tarnwick {
namespace {

namespace t = frame_type;
namespace c = frame_code;

struct VersionBox {
  Page page;
  RadioSide side;
};

// The version box of the page on show, if that page has one for the connect reply. It is the
// visible page's box, whichever terminal answered.
std::optional<VersionBox> VisibleVersionBox(Page visible) {
  switch (visible) {
    case Page::Humidity:
    case Page::Smoke:
    case Page::Angle:
      return VersionBox{visible, RadioSide::Lora};
    default:
      return std::nullopt;
  }
}

// Only the kinds that probe answer the connect probe, each on its own page.
Page PageOfConnectType(std::uint8_t type) {
  const KindInfo* info = FindKindByFrameType(type);
  return info ? info->page : Page::Humidity;
}

// The box a version reply goes to; the reply is read with its kind's text buffer.
std::optional<VersionBox> VersionBoxOf(std::uint8_t type, std::uint8_t code) {
  if (type == t::kSmoke && code == c::kNbReadVersion) return VersionBox{Page::Smoke, RadioSide::Nb};
  if (type == t::kLevel && code == c::kReadVersion) return VersionBox{Page::Level, RadioSide::Lora};
  if (type == t::kLevel && code == c::kNbReadVersion) return VersionBox{Page::Level, RadioSide::Nb};
  if (type == t::kVibration && code == c::kReadVersion)
    return VersionBox{Page::Vibration, RadioSide::Lora};
  return std::nullopt;
}

}  // namespace

void AppendConnectVersion(std::uint8_t type, const FrameReader& frame, const DecodeContext& context,
                          std::vector<Effect>& out) {
  std::string text = ReplyText(frame.Payload(), frame.LengthByte(), kShortTextBuffer);
  out.push_back(effect::LogLine{LogSeverity::Reply, {kConnectedLogText}});
  out.push_back(effect::LogLine{LogSeverity::Reply, {kVersionLogFormat, {text}}});
  if (const auto box = VisibleVersionBox(context.visiblePage)) {
    out.push_back(effect::ShowVersion{box->page, box->side, std::move(text)});
  }
  out.push_back(effect::SwitchPage{PageOfConnectType(type)});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendVersionText(std::uint8_t type, std::uint8_t code, const FrameReader& frame,
                       std::vector<Effect>& out) {
  const auto box = VersionBoxOf(type, code);
  const KindInfo* kind = FindKindByFrameType(type);
  if (!box || !kind) return;
  out.push_back(effect::ShowVersion{
      box->page, box->side, ReplyText(frame.Payload(), frame.LengthByte(), kind->versionBuffer)});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendNbSignal(const FrameReader& frame, std::vector<Effect>& out) {
  out.push_back(effect::ShowSignal{Page::Smoke, FormatInt(frame.U8(0))});
  out.push_back(effect::SetStatus{kSuccessful});
}

void AppendHumidityWriteConfirmation(const DecodeContext& context, std::vector<Effect>& out) {
  out.reserve(out.size() + 2);  // both effects at once; also spares GCC 12 a false -Wrestrict
  if (context.addOneChecked) {
    // 32-bit wrap-around: 2147483647 is followed by -2147483648.
    const auto next = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(TextToInt(context.humidityNodeAddress)) + 1u);
    out.push_back(
        effect::SettingValues{Page::Humidity,
                              RadioSide::Lora,
                              {{std::string(setting_fields::kNode.key), FormatAddress8(next)}}});
  }
  out.push_back(effect::SetStatus{kSuccessful});
}

}  // namespace tarnwick
