#include "sim/config_layouts.h"

#include <algorithm>
#include <array>

namespace tarnwick::sim {
namespace {

// The pages' default sensor command: Modbus RTU, slave 1, read one holding register at 4.
constexpr std::array<std::uint8_t, 8> kDefaultSensorCommand{0x01, 0x03, 0x00, 0x04,
                                                            0x00, 0x01, 0xC5, 0xCB};
constexpr std::array<std::uint8_t, 4> kDefaultServer{10, 1, 2, 3};
constexpr std::uint16_t kDefaultPort = 6666;
constexpr std::uint16_t kDefaultPeriodMinutes = 1;
constexpr std::uint16_t kDefaultPowerOnSeconds = 5;
constexpr std::uint8_t kSpeed9600Index = 3;

void PutCommandArea(Bytes& out, std::span<const std::uint8_t> command) {
  out.push_back(static_cast<std::uint8_t>(command.size()));
  const std::size_t start = out.size();
  out.resize(start + kCommandArea, 0x00);
  std::copy(command.begin(), command.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
}

Converted Fail(std::string why) {
  return {{}, std::move(why)};
}

}  // namespace

Bytes DefaultRadioBlock(std::uint32_t nodeAddress) {
  Bytes out;
  PutU32Be(out, nodeAddress);
  out.insert(out.end(), {0x6C, 0x80, 0x12, 0x0C, 0x08, 0x00, 0x06});
  return out;
}

Bytes DefaultThConfig(std::uint32_t nodeAddress) {
  Bytes out = DefaultRadioBlock(nodeAddress);
  out.insert(out.end(), {0x00, 0x01, 0x02, 0x58, 0x03, 0x84});  // 1 min, 60 °C, 90 %RH
  return out;
}

Bytes DefaultSmokeLoraConfig(std::uint32_t nodeAddress) {
  Bytes out = DefaultRadioBlock(nodeAddress);
  out.push_back(0x00);  // "3s"
  return out;
}

Bytes DefaultSmokeNbConfig(std::uint32_t deviceAddress) {
  Bytes out;
  PutU32Be(out, deviceAddress);
  out.insert(out.end(), kDefaultServer.begin(), kDefaultServer.end());
  PutU16Le(out, kDefaultPort);
  return out;
}

Bytes DefaultAngleConfig(std::uint32_t nodeAddress) {
  Bytes out = DefaultRadioBlock(nodeAddress);
  out.push_back(0x01);  // deviation 1°
  return out;
}

Bytes DefaultLevelLoraConfig(std::uint32_t nodeAddress) {
  Bytes out = DefaultRadioBlock(nodeAddress);
  PutU16Be(out, kDefaultPeriodMinutes);
  out.push_back(0x00);  // model "无"
  PutCommandArea(out, kDefaultSensorCommand);
  PutU16Be(out, kDefaultPowerOnSeconds);
  out.push_back(kSpeed9600Index);
  out.push_back(0x00);  // parity "NO"
  return out;
}

Bytes DefaultLevelNbConfig(std::uint32_t deviceAddress) {
  Bytes out;
  PutU32Be(out, deviceAddress);
  out.insert(out.end(), kDefaultServer.begin(), kDefaultServer.end());
  PutU16Le(out, kDefaultPort);
  PutU16Le(out, kDefaultPeriodMinutes);
  out.push_back(0x00);
  PutCommandArea(out, kDefaultSensorCommand);
  PutU16Le(out, kDefaultPowerOnSeconds);
  out.push_back(kSpeed9600Index);
  out.push_back(0x00);
  return out;
}

Bytes DefaultVibrationConfig(std::uint32_t nodeAddress) {
  Bytes out = DefaultRadioBlock(nodeAddress);
  out.push_back(0x01);                                                                   // alarm on
  out.insert(out.end(), {0x00, 0x05, 0x00, 0x3C});                                       // 5, 60
  for (int axis = 0; axis < 3; ++axis) out.insert(out.end(), {0x00, 0x00, 0xB4, 0x42});  // 90.0f
  return out;
}

Bytes WithNetworkAddressOneHigher(std::span<const std::uint8_t> payload) {
  Bytes out(payload.begin(), payload.end());
  if (out.size() >= kRadioBlockBytes) ++out[kNetworkAddressAt];  // wraps at 256 like the field
  return out;
}

Converted SmokeNbWriteToReply(std::span<const std::uint8_t> p) {
  if (p.size() != kSmokeNbSize) {
    return Fail("NB write of " + std::to_string(p.size()) + " bytes, expected 10");
  }
  Bytes out(p.begin(), p.begin() + 8);
  PutU16Le(out, ReadU16Be(p, 8));
  return {out, {}};
}

Converted LevelLoraWriteToReply(std::span<const std::uint8_t> p) {
  if (p.size() < 19) return Fail("LoRa write of " + std::to_string(p.size()) + " bytes, too short");
  const std::size_t n = p[14];
  if (p.size() != 19 + n) {
    return Fail("LoRa write of " + std::to_string(p.size()) + " bytes with a command count of " +
                std::to_string(n));
  }
  if (n > kCommandArea) {
    return Fail("sensor command of " + std::to_string(n) + " bytes does not fit the 32-byte area");
  }
  Bytes out(p.begin(), p.begin() + 14);  // radio block, period, model
  PutCommandArea(out, p.subspan(15, n));
  out.insert(out.end(), p.begin() + static_cast<std::ptrdiff_t>(15 + n), p.end());
  return {out, {}};
}

Converted LevelNbWriteToReply(std::span<const std::uint8_t> p) {
  if (p.size() < 18) return Fail("NB write of " + std::to_string(p.size()) + " bytes, too short");
  const std::size_t c = p[13];
  if (p.size() != 18 + c) {
    return Fail("NB write of " + std::to_string(p.size()) + " bytes with a command count of " +
                std::to_string(c));
  }
  if (c > kCommandArea) {
    return Fail("sensor command of " + std::to_string(c) + " bytes does not fit the 32-byte area");
  }
  Bytes out(p.begin(), p.begin() + 8);  // device address, server address
  PutU16Le(out, ReadU16Be(p, 8));       // port
  PutU16Le(out, ReadU16Be(p, 10));      // period
  out.push_back(p[12]);                 // model
  PutCommandArea(out, p.subspan(14, c));
  PutU16Le(out, ReadU16Be(p, 14 + c));  // power-on time
  out.push_back(p[16 + c]);
  out.push_back(p[17 + c]);
  return {out, {}};
}

}  // namespace tarnwick::sim
