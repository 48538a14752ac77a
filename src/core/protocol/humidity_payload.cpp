#include "protocol/humidity_payload.h"

#include "protocol/field_check.h"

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
  using setting_fields::FieldIn;
  constexpr auto& kFields = setting_fields::kHumidity;
  const auto block = EncodeRadioBlock(controls.radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const auto time = CheckWholeNumber(controls.collectionTime, FieldIn(kFields, "collection_time"));
  if (const EncodeError* e = ErrorOf(time)) return *e;
  const auto temperature =
      CheckWholeNumber(controls.temperatureAlarm, FieldIn(kFields, "temperature_alarm"));
  if (const EncodeError* e = ErrorOf(temperature)) return *e;
  const auto humidity =
      CheckWholeNumber(controls.humidityAlarm, FieldIn(kFields, "humidity_alarm"));
  if (const EncodeError* e = ErrorOf(humidity)) return *e;

  const RadioBlock& radio = block.value();
  Payload out(radio.begin(), radio.end());
  out.reserve(kHumidityWriteSize);
  PutU16BE(out, static_cast<std::uint32_t>(time.value()));
  // Tenths of a degree, 16-bit two's complement ("-0" is 0).
  PutU16BE(out, static_cast<std::uint32_t>(temperature.value() * 10));
  PutU16BE(out, static_cast<std::uint32_t>(humidity.value() * 10));
  return out;
}

}  // namespace tarnwick
