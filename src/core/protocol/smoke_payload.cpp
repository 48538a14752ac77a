#include "protocol/smoke_payload.h"

namespace tarnwick {

std::uint8_t CollectionFrequencyCode(int entry) {
  switch (entry) {
    case 1:
      return 3;
    case 2:
      return 5;
    default:
      return 0;
  }
}

EncodeResult<Payload> EncodeSmokeLoraWrite(const SmokeLoraControls& controls) {
  const auto block = EncodeRadioBlock(controls.radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const RadioBlock& radio = block.value();
  Payload out(radio.begin(), radio.end());
  out.reserve(kSmokeLoraWriteSize);
  PutU8(out, CollectionFrequencyCode(controls.collectionFrequencyEntry));
  return out;
}

Payload EncodeSmokeNbWrite(const SmokeNbControls& controls) {
  Payload out;
  out.reserve(kSmokeNbWriteSize);
  PutU32BE(out, TextBits(controls.deviceAddress));
  PutServerAddress(out, controls.server);
  PutU16BE(out, TextBits(controls.remotePort));
  return out;
}

}  // namespace tarnwick
