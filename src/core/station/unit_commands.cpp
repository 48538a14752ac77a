/*
 * Picks the frame code for a command by radio side: Nb has its own write and read codes, every
 * other side gets the plain ones.
 */
#include "station/unit_commands.h"

#include "protocol/frame_types.h"

namespace tarnwick {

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
  return InfoOf(kind).versionBuffer;
}

}  // namespace tarnwick
