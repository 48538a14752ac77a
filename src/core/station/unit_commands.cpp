#include "station/unit_commands.h"

#include "decode/version_text.h"
#include "protocol/frame_types.h"

namespace tarnwick {

std::uint8_t FrameTypeOf(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Th:
      return frame_type::kHumidity;
    case TerminalKind::Smoke:
      return frame_type::kSmoke;
    case TerminalKind::Angle:
      return frame_type::kAngle;
    case TerminalKind::Level:
      return frame_type::kLevel;
    case TerminalKind::Vibration:
      return frame_type::kVibration;
  }
  return frame_type::kHumidity;
}

std::uint8_t VersionCode() {
  return frame_code::kReadVersion;
}

std::uint8_t WriteCode(RadioSide side) {
  return side == RadioSide::Nb ? frame_code::kNbWriteConfig : frame_code::kWriteConfig;
}

std::uint8_t ReadCode(RadioSide side) {
  return side == RadioSide::Nb ? frame_code::kNbReadConfig : frame_code::kReadConfig;
}

std::size_t VersionBufferOf(TerminalKind kind) {
  return kind == TerminalKind::Level || kind == TerminalKind::Vibration ? kLongTextBuffer
                                                                        : kShortTextBuffer;
}

}  // namespace tarnwick
