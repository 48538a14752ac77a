#include "protocol/level_payload.h"

#include <optional>
#include <vector>

namespace tarnwick {

namespace {

std::optional<EncodeError> CheckCombo(int entry, int entries, const char* field, int control) {
  if (entry >= 0 && entry < entries) return std::nullopt;
  return EncodeError{field, "未选择有效的选项", control};
}

}  // namespace

EncodeResult<Payload> EncodeLevelLoraWrite(const LevelLoraControls& controls) {
  const auto block = EncodeRadioBlock(controls.radio);
  if (const EncodeError* e = ErrorOf(block)) return *e;
  // Errors in the order in which the page reads its controls.
  if (auto e = CheckCombo(controls.modelEntry, kDeviceModelEntries, label::kDeviceModel, 1009)) {
    return *e;
  }
  const auto parsed = ParseSensorCommand(controls.command, 1007);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  if (auto e = CheckCombo(controls.speedEntry, kLineSpeedEntries, label::kLineSpeed, 1023)) {
    return *e;
  }
  if (auto e = CheckCombo(controls.parityEntry, kLineParityEntries, label::kLineParity, 1024)) {
    return *e;
  }
  const std::vector<std::uint8_t>& command = parsed.value();

  const RadioBlock& radio = block.value();
  Payload out(radio.begin(), radio.end());
  out.reserve(kLevelLoraFixedSize + command.size());
  PutU16BE(out, TextBits(controls.period));
  PutU8(out, static_cast<std::uint32_t>(controls.modelEntry));
  PutU8(out, static_cast<std::uint32_t>(command.size()));
  out.insert(out.end(), command.begin(), command.end());
  PutU16BE(out, TextBits(controls.powerOnTime));
  PutU8(out, static_cast<std::uint32_t>(controls.speedEntry));
  PutU8(out, static_cast<std::uint32_t>(controls.parityEntry));
  return out;
}

EncodeResult<Payload> EncodeLevelNbWrite(const LevelNbControls& controls) {
  // Errors in the order in which the page reads its controls.
  const auto parsed = ParseSensorCommand(controls.command, 1017);
  if (const EncodeError* e = ErrorOf(parsed)) return *e;
  if (auto e = CheckCombo(controls.modelEntry, kDeviceModelEntries, label::kDeviceModel, 1018)) {
    return *e;
  }
  if (auto e = CheckCombo(controls.speedEntry, kLineSpeedEntries, label::kLineSpeed, 1033)) {
    return *e;
  }
  if (auto e = CheckCombo(controls.parityEntry, kLineParityEntries, label::kLineParity, 1034)) {
    return *e;
  }
  const std::vector<std::uint8_t>& command = parsed.value();
  const std::size_t c = command.size() % kLevelNbCommandModulus;

  Payload out;
  out.reserve(kLevelNbFixedSize + c);
  PutU32BE(out, TextBits(controls.deviceAddress));
  PutServerAddress(out, controls.server);
  PutU16BE(out, TextBits(controls.remotePort));
  PutU16BE(out, TextBits(controls.period));
  PutU8(out, static_cast<std::uint32_t>(controls.modelEntry));
  PutU8(out, static_cast<std::uint32_t>(c));
  out.insert(out.end(), command.begin(), command.begin() + static_cast<std::ptrdiff_t>(c));
  PutU16BE(out, TextBits(controls.powerOnTime));
  PutU8(out, static_cast<std::uint32_t>(controls.speedEntry));
  PutU8(out, static_cast<std::uint32_t>(controls.parityEntry));
  return out;
}

}  // namespace tarnwick
