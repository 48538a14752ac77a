#include "protocol/angle_payload.h"

#include "protocol/field_check.h"

namespace tarnwick {

std::uint8_t DeviationCode(std::string_view text) {
  return static_cast<std::uint8_t>(TextToInt(text) % 180);
}

EncodeResult<Payload> EncodeAngleWrite(const AngleControls& controls) {
  const RadioControls radio{controls.frequency, controls.breathingEntry, controls.nodeAddress,
                            controls.networkAddress, kAnglePowerEntry};
  const auto block = EncodeRadioBlock(radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const auto deviation = CheckWholeNumber(
      controls.deviation, setting_fields::FieldIn(setting_fields::kAngle, "angle_deviation"));
  if (const EncodeError* e = ErrorOf(deviation)) return *e;
  const RadioBlock& bytes = block.value();
  Payload out(bytes.begin(), bytes.end());
  out.reserve(kAngleWriteSize);
  // The terminal's encoding: 180 goes out as 0.
  PutU8(out, static_cast<std::uint32_t>(deviation.value() % 180));
  return out;
}

}  // namespace tarnwick
