#pragma once
// Temperature/humidity page: the 17-byte write payload, frame type 0xB0, code 0xE1.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/encode_result.h"
#include "protocol/payload_bytes.h"
#include "protocol/radio_block.h"

namespace tarnwick {

inline constexpr std::size_t kHumidityWriteSize = 17;

struct HumidityControls {
  RadioControls radio;                  // 1005, 1000, 1011, 1006, 1002
  std::string collectionTime = "1";     // edit 1007, minutes
  std::string temperatureAlarm = "60";  // edit 1008, whole degrees, a minus sign allowed
  std::string humidityAlarm = "90";     // edit 1009, %RH
};

// The temperature alarm rule: a text whose first character is "-" sends 0x10000 minus ten
// times the value of the rest; any other text ten times its value; low 16 bits.
// "-5" -> 0xFFCE, "60" -> 0x0258, "-0" -> 0, " -5" -> 0xFFCE.
[[nodiscard]] std::uint16_t TemperatureAlarmCode(std::string_view text);

// Radio block, collection time, temperature alarm, ten times the humidity alarm (each 16 bits,
// most significant byte first). Fails where the radio block fails, and on a collection time
// outside 0~65535, a temperature alarm outside -3276~3276 (its read-back "-0" included) or a
// humidity alarm outside 0~100, each empty or not a whole number.
[[nodiscard]] EncodeResult<Payload> EncodeHumidityWrite(const HumidityControls& controls);

}  // namespace tarnwick
