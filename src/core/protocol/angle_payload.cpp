#include "protocol/angle_payload.h"

namespace tarnwick {

std::uint8_t DeviationCode(std::string_view text) {
  return static_cast<std::uint8_t>(TextToInt(text) % 180);
}

EncodeResult<Payload> EncodeAngleWrite(const AngleControls& controls) {
  const RadioControls radio{controls.frequency, controls.breathingEntry, controls.nodeAddress,
                            controls.networkAddress, kAnglePowerEntry};
  const auto block = EncodeRadioBlock(radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const RadioBlock& bytes = block.value();
  Payload out(bytes.begin(), bytes.end());
  out.reserve(kAngleWriteSize);
  PutU8(out, DeviationCode(controls.deviation));
  return out;
}

}  // namespace tarnwick
