#pragma once
// Liquid-level page: LoRa write payload (19 + n bytes, frame type 0xB3, code 0xE1)
// and NB write payload (18 + c bytes, code 0xD1, c = n modulo 32), n the sensor command bytes.
#include <cstdint>
#include <string>

#include "protocol/encode_result.h"
#include "protocol/payload_bytes.h"
#include "protocol/radio_block.h"
#include "protocol/sensor_command.h"

namespace tarnwick {

inline constexpr std::size_t kLevelLoraFixedSize = 19;  // + n
inline constexpr std::size_t kLevelNbFixedSize = 18;    // + n % 32
inline constexpr std::size_t kLevelNbCommandModulus = 32;
inline constexpr std::size_t kLevelLoraReplySize = 51;
inline constexpr std::size_t kLevelNbReplySize = 50;

struct LevelLoraControls {
  RadioControls radio{"434", 4, "0", "0", 6};                // 1005, 1000, 1011, 1006, 1002
  std::string period = "1";                                  // edit 1008, minutes
  int modelEntry = 0;                                        // combo 1009
  std::string command = std::string(kDefaultSensorCommand);  // edit 1007
  std::string powerOnTime = "5";                             // edit 1022, seconds
  int speedEntry = 3;                                        // combo 1023, "9600"
  int parityEntry = 0;                                       // combo 1024, "NO"
};

// Radio block, period, model, n, the n command bytes, power-on time, speed, parity. Fails
// where the radio block fails (its node address named "设备地址:"), on a period or power-on time
// outside 0~65535, on a combo (1009, 1023, 1024) with no entry selected, and on a sensor command
// the parser refuses; checked in the order the page reads them.
[[nodiscard]] EncodeResult<Payload> EncodeLevelLoraWrite(const LevelLoraControls& controls);

struct LevelNbControls {
  std::string deviceAddress = "0";                           // edit 1015
  ServerAddressFields server;                                // IP address control 1025
  std::string remotePort = "6666";                           // edit 1026
  std::string period = "1";                                  // edit 1019, minutes
  int modelEntry = 0;                                        // combo 1018
  std::string command = std::string(kDefaultSensorCommand);  // edit 1017
  std::string powerOnTime = "5";                             // edit 1028, seconds
  int speedEntry = 3;                                        // combo 1033, "9600"
  int parityEntry = 0;                                       // combo 1034, "NO"
};

// Device address, server a.b.c.d, port, period, model, c = n % 32, the first c command bytes,
// power-on time, speed, parity. A command of 32 bytes goes out with count 0 and no bytes, one
// of 33 with count 1 and its first byte: the collector's rule, kept. Fails on a device address
// outside 0~2147483647 (the read-back's negative values pass), a server field empty or outside
// 0~255, a port, period or power-on time outside 0~65535, a combo (1018, 1033, 1034) with no
// entry selected and a command the parser refuses, in the page's reading order.
[[nodiscard]] EncodeResult<Payload> EncodeLevelNbWrite(const LevelNbControls& controls);

}  // namespace tarnwick
