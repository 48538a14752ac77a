#include "decode/decoder.h"

#include "decode/config_replies.h"
#include "decode/device_replies.h"
#include "decode/dispatch.h"
#include "decode/frame_reader.h"
#include "decode/report_rows.h"

namespace tarnwick {
namespace {

// The longest reply (vibration parameters) asks for 13 effects; one allocation covers any frame.
constexpr std::size_t kMostEffects = 16;

}  // namespace

std::vector<Effect> DecodeFrame(std::span<const std::uint8_t> frame, FrameHeader header,
                                const DecodeContext& context) {
  std::vector<Effect> out;
  const auto handler = FindHandler(header.type, header.code);
  if (!handler) return out;

  out.reserve(kMostEffects);
  const FrameReader reader(frame);
  switch (*handler) {
    case Handler::HumidityReport:
    case Handler::SmokeReport:
    case Handler::AngleReport1:
    case Handler::AngleReport2:
    case Handler::LevelReport:
      AppendReport(*handler, header.code, reader, context, out);
      break;
    case Handler::Confirmation:
      out.push_back(effect::SetStatus{kSuccessful});
      break;
    case Handler::HumidityWriteAddOne:
      AppendHumidityWriteConfirmation(context, out);
      break;
    case Handler::HumidityConfig:
    case Handler::SmokeLoraConfig:
    case Handler::SmokeNbConfig:
    case Handler::AngleConfig:
    case Handler::LevelLoraConfig:
    case Handler::LevelNbConfig:
    case Handler::VibrationParameters:
      AppendConfigReply(*handler, reader, out);
      break;
    case Handler::ConnectVersion:
      AppendConnectVersion(header.type, reader, context, out);
      break;
    case Handler::VersionText:
      AppendVersionText(header.type, header.code, reader, out);
      break;
    case Handler::NbSignal:
      AppendNbSignal(reader, out);
      break;
    case Handler::OpenSerialUpgrade:
      out.push_back(effect::OpenSerialUpgrade{});
      out.push_back(effect::SetStatus{kSuccessful});
      break;
  }
  return out;
}

}  // namespace tarnwick
