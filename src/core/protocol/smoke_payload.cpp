#include "protocol/smoke_payload.h"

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

namespace {

EncodeResult<Payload> EncodeNb(const SmokeNbControls& controls) {
  using setting_fields::FieldIn;
  constexpr auto& kFields = setting_fields::kSmokeNb;
  const auto device = CheckWholeNumber(controls.deviceAddress, FieldIn(kFields, "device_address"));
  if (const EncodeError* e = ErrorOf(device)) return *e;
  const auto server = CheckServerAddress(controls.server, FieldIn(kFields, "server_address"));
  if (const EncodeError* e = ErrorOf(server)) return *e;
  const auto port = CheckWholeNumber(controls.remotePort, FieldIn(kFields, "remote_port"));
  if (const EncodeError* e = ErrorOf(port)) return *e;

  Payload out;
  out.reserve(kSmokeNbWriteSize);
  PutU32BE(out, static_cast<std::uint32_t>(device.value()));
  out.insert(out.end(), server.value().begin(), server.value().end());
  PutU16BE(out, static_cast<std::uint32_t>(port.value()));
  return out;
}

}  // namespace

EncodeResult<Payload> EncodeSmokeNbWrite(const SmokeNbControls& controls) {
  auto result = EncodeNb(controls);
  if (const EncodeError* e = ErrorOf(result)) return OnNbSide(*e);
  return result;
}

}  // namespace tarnwick
