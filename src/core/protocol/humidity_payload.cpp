#include "protocol/humidity_payload.h"

#include "text/number_text.h"

namespace tarnwick {

std::uint16_t TemperatureAlarmCode(std::string_view text) {
  // 64-bit arithmetic: ten times a clamped value does not fit 32 bits, and its low 16 bits are
  // what a wrapping 32-bit product would give.
  std::int64_t v = 0;
  if (!text.empty() && text.front() == '-') {
    v = 0x10000 - 10 * static_cast<std::int64_t>(TextToInt(text.substr(1)));
  } else {
    v = 10 * static_cast<std::int64_t>(TextToInt(text));
  }
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(v));
}

}  // namespace tarnwick
