#pragma once
// The protocol's vocabulary: frame types (kind of terminal) and frame codes (operation).
#include <cstdint>

namespace tarnwick {

inline constexpr std::uint8_t kFrameStart = 0x5E;
inline constexpr std::uint8_t kFrameEnd = 0x16;
// The first and last byte of a serial-upgrade reply.
inline constexpr std::uint8_t kSerialReplyStart = 0x5E;
inline constexpr std::uint8_t kSerialReplyEnd = 0x0A;
inline constexpr std::uint8_t kCommandAddressByte = 0xFF;

namespace frame_type {
inline constexpr std::uint8_t kHumidity = 0xB0;   // temperature/humidity terminal
inline constexpr std::uint8_t kSmoke = 0xB1;      // smoke terminal, LoRa and NB-IoT sides
inline constexpr std::uint8_t kAngle = 0xB2;      // angle terminal
inline constexpr std::uint8_t kLevel = 0xB3;      // liquid-level collector, LoRa and NB-IoT sides
inline constexpr std::uint8_t kUnused = 0xB4;     // never used; frames of this type are ignored
inline constexpr std::uint8_t kVibration = 0xB5;  // vibration terminal
}  // namespace frame_type

namespace frame_code {
// Reports a terminal sends unasked.
inline constexpr std::uint8_t kReport1 = 0x01;  // normal report / heartbeat / tilt value
inline constexpr std::uint8_t kReport2 = 0x02;  // smoke alarm / angle
inline constexpr std::uint8_t kReport3 = 0x03;  // smoke self-check
inline constexpr std::uint8_t kTempAlarm = 0x82;
inline constexpr std::uint8_t kHumidityAlarm = 0x83;
// The terminal itself or its LoRa side.
inline constexpr std::uint8_t kWriteConfig = 0xE1;
inline constexpr std::uint8_t kReadConfig = 0xE2;
inline constexpr std::uint8_t kReadVersion = 0xE3;
inline constexpr std::uint8_t kReboot = 0xE4;
inline constexpr std::uint8_t kEnterUpgrade = 0xE5;
inline constexpr std::uint8_t kPowerTest = 0xE6;
inline constexpr std::uint8_t kSensitivityTest = 0xE7;
inline constexpr std::uint8_t kTemperatureTest = 0xE8;
// The NB-IoT side.
inline constexpr std::uint8_t kNbWriteConfig = 0xD1;
inline constexpr std::uint8_t kNbReadConfig = 0xD2;
inline constexpr std::uint8_t kNbReadVersion = 0xD3;
inline constexpr std::uint8_t kNbReboot = 0xD4;
inline constexpr std::uint8_t kNbUpgrade = 0xD5;
inline constexpr std::uint8_t kNbSignal = 0xD6;
}  // namespace frame_code

}  // namespace tarnwick
