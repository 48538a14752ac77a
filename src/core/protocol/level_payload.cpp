#include "protocol/level_payload.h"

#include "protocol/control_ids.h"
#include "protocol/field_check.h"

#include <optional>
#include <vector>
#include "text/translate_noop.h"

namespace tarnwick {

namespace {

std::optional<EncodeError> CheckCombo(int entry, int entries, const char* field, int control) {
  if (entry >= 0 && entry < entries) return std::nullopt;
  return EncodeError{field, {QT_TRANSLATE_NOOP("core", "未选择有效的选项")}, control};
}

// Minutes and seconds: 2 bytes.
EncodeResult<std::int64_t> CheckU16(const std::string& text, const char* label, int control) {
  return CheckWholeNumber(text, {label, control, 0, number_fields::kU16Hi});
}

}  // namespace

EncodeResult<Payload> EncodeLevelLoraWrite(const LevelLoraControls& controls) {
  namespace ids = level_ids;
  // Errors in the order in which the page reads its controls.
  const auto block = EncodeRadioBlock(controls.radio, label::kDeviceAddress);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  const auto period = CheckU16(controls.period, label::kPeriod, ids::kPeriod);
  if (const EncodeError* e = ErrorOf(period)) return *e;
  if (auto e = CheckCombo(controls.modelEntry, kDeviceModelEntries, label::kDeviceModel,
                          ids::kDeviceModel)) {
    return *e;
  }
  const auto parsed = ParseSensorCommand(controls.command, ids::kSensorCommand);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  const auto powerOn = CheckU16(controls.powerOnTime, label::kPowerOnTime, ids::kPowerOnTime);
  if (const EncodeError* e = ErrorOf(powerOn)) return *e;
  if (auto e =
          CheckCombo(controls.speedEntry, kLineSpeedEntries, label::kLineSpeed, ids::kLineSpeed)) {
    return *e;
  }
  if (auto e = CheckCombo(controls.parityEntry, kLineParityEntries, label::kLineParity,
                          ids::kLineParity)) {
    return *e;
  }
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

EncodeResult<Payload> EncodeLevelNbWrite(const LevelNbControls& controls) {
  namespace ids = level_ids;
  namespace n = number_fields;
  // Errors in the order in which the page reads its controls.
  const auto device =
      CheckWholeNumber(controls.deviceAddress, {label::kDeviceAddress, ids::kNbDeviceAddress,
                                                n::kAddressLo, n::kAddressHi, n::kAddressRange});
  if (const EncodeError* e = ErrorOf(device)) return *e;
  const auto server = CheckServerAddress(controls.server, label::kLevelServer, ids::kNbServerIp);
  if (const EncodeError* e = ErrorOf(server)) return *e;
  const auto port = CheckU16(controls.remotePort, label::kRemotePort, ids::kNbRemotePort);
  if (const EncodeError* e = ErrorOf(port)) return *e;
  const auto period = CheckU16(controls.period, label::kPeriod, ids::kNbPeriod);
  if (const EncodeError* e = ErrorOf(period)) return *e;
  const auto parsed = ParseSensorCommand(controls.command, ids::kNbSensorCommand);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  if (auto e = CheckCombo(controls.modelEntry, kDeviceModelEntries, label::kDeviceModel,
                          ids::kNbDeviceModel)) {
    return *e;
  }
  const auto powerOn = CheckU16(controls.powerOnTime, label::kPowerOnTime, ids::kNbPowerOnTime);
  if (const EncodeError* e = ErrorOf(powerOn)) return *e;
  if (auto e = CheckCombo(controls.speedEntry, kLineSpeedEntries, label::kLineSpeed,
                          ids::kNbLineSpeed)) {
    return *e;
  }
  if (auto e = CheckCombo(controls.parityEntry, kLineParityEntries, label::kLineParity,
                          ids::kNbLineParity)) {
    return *e;
  }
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

}  // namespace tarnwick
