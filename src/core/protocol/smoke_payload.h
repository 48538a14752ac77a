#pragma once
// Smoke page: LoRa write payload (12 bytes, frame type 0xB1, code 0xE1) and NB
// write payload (10 bytes, code 0xD1).
#include <cstdint>
#include <string>

#include "protocol/encode_result.h"
#include "protocol/payload_bytes.h"
#include "protocol/radio_block.h"

namespace tarnwick {

inline constexpr std::size_t kSmokeLoraWriteSize = 12;
inline constexpr std::size_t kSmokeNbWriteSize = 10;

struct SmokeLoraControls {
  RadioControls radio;               // 1005, 1000, 1011, 1006, 1002
  int collectionFrequencyEntry = 0;  // combo 1013: 0 "3s", 1 "9s", 2 "15s", -1 no selection
};

// "9s" -> 3, "15s" -> 5, "3s" or no selection (any other index) -> 0.
[[nodiscard]] std::uint8_t CollectionFrequencyCode(int entry);

// Radio block + collection frequency code. Fails only where the radio block fails.
[[nodiscard]] EncodeResult<Payload> EncodeSmokeLoraWrite(const SmokeLoraControls& controls);

struct SmokeNbControls {
  std::string deviceAddress = "0000";  // edit 1008
  ServerAddressFields server;          // IP address control 1015, left field first
  std::string remotePort = "6666";     // edit 1009
};

// Device address (32 bits), server a.b.c.d, remote port (16 bits). Refused, naming the field:
// a device address outside 0~2147483647 (the read-back's negative values pass), a server field
// empty or outside 0~255, a port outside 0~65535, each empty or not a whole number.
[[nodiscard]] EncodeResult<Payload> EncodeSmokeNbWrite(const SmokeNbControls& controls);

}  // namespace tarnwick
