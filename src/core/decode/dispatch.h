#pragma once
// Which handler a received frame goes to, by frame type and frame code. Pairs not in the table
// are ignored: nothing is shown, logged or sent.
#include <cstdint>
#include <optional>

namespace tarnwick {

enum class Handler {
  // Report rows.
  HumidityReport,  // 0xB0: 0x01, 0x82, 0x83, 0xE8
  SmokeReport,     // 0xB1: 0x01, 0x02, 0x03
  AngleReport1,    // 0xB2/0x01
  AngleReport2,    // 0xB2/0x02
  LevelReport,     // 0xB3/0x01
  // Replies.
  Confirmation,         // "Successful!" only
  HumidityWriteAddOne,  // 0xB0/0xE1
  HumidityConfig,       // 0xB0/0xE2
  SmokeLoraConfig,      // 0xB1/0xE2
  SmokeNbConfig,        // 0xB1/0xD2
  AngleConfig,          // 0xB2/0xE2
  LevelLoraConfig,      // 0xB3/0xE2
  LevelNbConfig,        // 0xB3/0xD2
  VibrationParameters,  // 0xB5/0xE1, 0xE2
  ConnectVersion,       // 0xB0, 0xB1, 0xB2 / 0xE3
  VersionText,          // 0xB1/0xD3, 0xB3/0xE3, 0xB3/0xD3, 0xB5/0xE3
  NbSignal,             // 0xB1/0xD6
  OpenSerialUpgrade,    // 0xB1/0xD5
};

[[nodiscard]] std::optional<Handler> FindHandler(std::uint8_t type, std::uint8_t code);

}  // namespace tarnwick
