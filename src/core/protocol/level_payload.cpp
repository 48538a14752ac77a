#include "protocol/level_payload.h"

#include "protocol/field_check.h"

#include <vector>

namespace tarnwick {

EncodeResult<Payload> EncodeLevelLoraWrite(const LevelLoraControls& controls) {
  using setting_fields::FieldIn;
  constexpr auto& kFields = setting_fields::kLevelLora;
  // Errors in the order in which the page reads its controls.
  const auto block = EncodeRadioBlock(controls.radio, FieldIn(kFields, "node_address"));
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const auto period = CheckWholeNumber(controls.period, FieldIn(kFields, "period"));
  if (const EncodeError* e = ErrorOf(period)) return *e;
  if (auto e = CheckComboEntry(controls.modelEntry, FieldIn(kFields, "device_model"))) return *e;
  const auto parsed = ParseSensorCommand(controls.command);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  const auto powerOn = CheckWholeNumber(controls.powerOnTime, FieldIn(kFields, "power_on_time"));
  if (const EncodeError* e = ErrorOf(powerOn)) return *e;
  if (auto e = CheckComboEntry(controls.speedEntry, FieldIn(kFields, "line_speed"))) return *e;
  if (auto e = CheckComboEntry(controls.parityEntry, FieldIn(kFields, "line_parity"))) return *e;
  const std::vector<std::uint8_t>& command = parsed.value();

  const RadioBlock& radio = block.value();
  Payload out(radio.begin(), radio.end());
  out.reserve(kLevelLoraFixedSize + command.size());
  PutU16BE(out, static_cast<std::uint32_t>(period.value()));
  PutU8(out, static_cast<std::uint32_t>(controls.modelEntry));
  PutU8(out, static_cast<std::uint32_t>(command.size()));
  out.insert(out.end(), command.begin(), command.end());
  PutU16BE(out, static_cast<std::uint32_t>(powerOn.value()));
  PutU8(out, static_cast<std::uint32_t>(controls.speedEntry));
  PutU8(out, static_cast<std::uint32_t>(controls.parityEntry));
  return out;
}

namespace {

EncodeResult<Payload> EncodeNb(const LevelNbControls& controls) {
  using setting_fields::FieldIn;
  constexpr auto& kFields = setting_fields::kLevelNb;
  // Errors in the order in which the page reads its controls.
  const auto device = CheckWholeNumber(controls.deviceAddress, FieldIn(kFields, "device_address"));
  if (const EncodeError* e = ErrorOf(device)) return *e;
  const auto server = CheckServerAddress(controls.server, FieldIn(kFields, "server_address"));
  if (const EncodeError* e = ErrorOf(server)) return *e;
  const auto port = CheckWholeNumber(controls.remotePort, FieldIn(kFields, "remote_port"));
  if (const EncodeError* e = ErrorOf(port)) return *e;
  const auto period = CheckWholeNumber(controls.period, FieldIn(kFields, "period"));
  if (const EncodeError* e = ErrorOf(period)) return *e;
  const auto parsed = ParseSensorCommand(controls.command);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  if (auto e = CheckComboEntry(controls.modelEntry, FieldIn(kFields, "device_model"))) return *e;
  const auto powerOn = CheckWholeNumber(controls.powerOnTime, FieldIn(kFields, "power_on_time"));
  if (const EncodeError* e = ErrorOf(powerOn)) return *e;
  if (auto e = CheckComboEntry(controls.speedEntry, FieldIn(kFields, "line_speed"))) return *e;
  if (auto e = CheckComboEntry(controls.parityEntry, FieldIn(kFields, "line_parity"))) return *e;
  const std::vector<std::uint8_t>& command = parsed.value();
  const std::size_t c = command.size() % kLevelNbCommandModulus;

  Payload out;
  out.reserve(kLevelNbFixedSize + c);
  PutU32BE(out, static_cast<std::uint32_t>(device.value()));
  out.insert(out.end(), server.value().begin(), server.value().end());
  PutU16BE(out, static_cast<std::uint32_t>(port.value()));
  PutU16BE(out, static_cast<std::uint32_t>(period.value()));
  PutU8(out, static_cast<std::uint32_t>(controls.modelEntry));
  PutU8(out, static_cast<std::uint32_t>(c));
  out.insert(out.end(), command.begin(), command.begin() + static_cast<std::ptrdiff_t>(c));
  PutU16BE(out, static_cast<std::uint32_t>(powerOn.value()));
  PutU8(out, static_cast<std::uint32_t>(controls.speedEntry));
  PutU8(out, static_cast<std::uint32_t>(controls.parityEntry));
  return out;
}

}  // namespace

EncodeResult<Payload> EncodeLevelNbWrite(const LevelNbControls& controls) {
  auto result = EncodeNb(controls);
  if (const EncodeError* e = ErrorOf(result)) return OnNbSide(*e);
  return result;
}

}  // namespace tarnwick
