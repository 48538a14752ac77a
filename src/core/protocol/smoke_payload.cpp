#include "protocol/smoke_payload.h"

#include "protocol/control_ids.h"
#include "protocol/field_check.h"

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

EncodeResult<Payload> EncodeSmokeNbWrite(const SmokeNbControls& controls) {
  namespace n = number_fields;
  const auto device =
      CheckWholeNumber(controls.deviceAddress, {label::kDeviceAddress, smoke_ids::kNbDeviceAddress,
                                                n::kAddressLo, n::kAddressHi, n::kAddressRange});
  if (const EncodeError* e = ErrorOf(device)) return *e;
  const auto server =
      CheckServerAddress(controls.server, label::kSmokeServer, smoke_ids::kNbServerIp);
  if (const EncodeError* e = ErrorOf(server)) return *e;
  const auto port = CheckWholeNumber(controls.remotePort,
                                     {label::kRemotePort, smoke_ids::kNbRemotePort, 0, n::kU16Hi});
  if (const EncodeError* e = ErrorOf(port)) return *e;

  Payload out;
  out.reserve(kSmokeNbWriteSize);
  PutU32BE(out, static_cast<std::uint32_t>(device.value()));
  out.insert(out.end(), server.value().begin(), server.value().end());
  PutU16BE(out, static_cast<std::uint32_t>(port.value()));
  return out;
}

}  // namespace tarnwick
