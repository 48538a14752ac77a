#include "protocol/humidity_payload.h"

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

EncodeResult<Payload> EncodeHumidityWrite(const HumidityControls& controls) {
  const auto block = EncodeRadioBlock(controls.radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const RadioBlock& radio = block.value();
  Payload out(radio.begin(), radio.end());
  out.reserve(kHumidityWriteSize);
  PutU16BE(out, TextBits(controls.collectionTime));
  PutU16BE(out, TemperatureAlarmCode(controls.temperatureAlarm));
  PutU16BE(out, TextBits(controls.humidityAlarm) * 10u);
  return out;
}

}  // namespace tarnwick
