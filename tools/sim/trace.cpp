#include "sim/trace.h"

#include <array>
#include <cstdio>

#include "link/frame.h"
#include "protocol/frame_types.h"
#include "sim/bytes.h"
#include "sim/upgrade_receiver_nb.h"
#include "sim/upgrade_receiver_serial.h"

namespace tarnwick::sim {
namespace {

std::string Hex2(std::uint8_t b) {
  std::array<char, 3> text{};
  std::snprintf(text.data(), text.size(), "%02X", b);
  return text.data();
}

bool IsReportCode(std::uint8_t code) {
  return code < 0x80 || code == 0x82 || code == 0x83;
}

std::string PrintableText(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    out += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
  }
  return out;
}

std::string DescribeFrame(std::span<const std::uint8_t> m, Direction dir) {
  const std::uint8_t type = m[5];
  const std::uint8_t code = m[6];
  std::string out = std::string(TypeName(type)) + ": " + CodeName(type, code);
  if (dir == Direction::FromTerminal && !IsReportCode(code)) out += " reply";
  const std::size_t declared = m[7];
  const std::size_t payloadEnd = std::min(m.size() - 2, 8 + declared);
  const auto payload = m.subspan(8, payloadEnd > 8 ? payloadEnd - 8 : 0);
  if (dir == Direction::FromTerminal &&
      (code == frame_code::kReadVersion || code == frame_code::kNbReadVersion)) {
    out += " \"" + PrintableText(payload) + "\"";
  }
  if (m.size() != declared + kFrameOverhead) {
    out += " (length byte " + std::to_string(declared) + ", message of " +
           std::to_string(m.size()) + " bytes)";
  }
  return out;
}

std::string DescribeSerialUpgrade(std::span<const std::uint8_t> m, Direction dir) {
  if (m.size() < 9) return "serial upgrade packet, truncated";
  const bool data = m[8] == SerialUpgradeReceiver::kDataCode;
  const bool end = m[8] == SerialUpgradeReceiver::kEndCode;
  if (dir == Direction::FromTerminal) {
    const std::string result = m.size() > 11 ? Hex2(m[11]) : "??";
    if (data) return "serial upgrade block reply, result " + result;
    if (end) return "serial upgrade final reply, result " + result;
    return "serial upgrade reply, code " + Hex2(m[8]);
  }
  if (data && m.size() >= 11) {
    return "serial upgrade data packet, " + std::to_string(ReadU16Be(m, 9)) + " data bytes";
  }
  if (end && m.size() >= 19) {
    return "serial upgrade end packet, sum " + std::to_string(ReadU32Be(m, 11)) + ", size " +
           std::to_string(ReadU32Be(m, 15));
  }
  return "serial upgrade packet, code " + Hex2(m[8]);
}

std::string DescribeNbUpgrade(std::span<const std::uint8_t> m, Direction dir) {
  if (m.size() < 4) return "NB upgrade packet, truncated";
  if (dir == Direction::FromTerminal) {
    const std::string letters = m.size() >= 7 ? PrintableText(m.subspan(4, 3)) : std::string("???");
    return "NB upgrade reply, kind " + Hex2(m[2]) + " \"" + letters + "\"";
  }
  if (m[3] == 0xFF && m.size() >= 14) {
    return "NB upgrade end packet, size " + std::to_string(ReadU32Be(m, 6)) + ", sum " +
           std::to_string(ReadU32Be(m, 10));
  }
  if (m.size() >= 6) {
    return std::string("NB upgrade data packet (") + (m[3] == 0x00 ? "first" : "later") + "), " +
           std::to_string(ReadU16Be(m, 4)) + " data bytes";
  }
  return "NB upgrade packet, truncated";
}

}  // namespace

std::string HexBytes(std::span<const std::uint8_t> bytes, std::size_t maxShown) {
  std::string out;
  const std::size_t shown = std::min(bytes.size(), maxShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) out += ' ';
    out += Hex2(bytes[i]);
  }
  if (shown < bytes.size()) {
    out += " ... " + Hex2(bytes.back()) + " (" + std::to_string(bytes.size()) + " bytes)";
  }
  return out;
}

std::string_view TypeName(std::uint8_t type) {
  switch (type) {
    case frame_type::kHumidity:
      return "temperature/humidity";
    case frame_type::kSmoke:
      return "smoke";
    case frame_type::kAngle:
      return "angle";
    case frame_type::kLevel:
      return "liquid level";
    case frame_type::kVibration:
      return "vibration";
    default:
      return "unknown type";
  }
}

std::string CodeName(std::uint8_t type, std::uint8_t code) {
  using namespace frame_code;
  using namespace frame_type;
  switch (code) {
    case kReport1:
      if (type == kSmoke) return "heartbeat report";
      if (type == kAngle) return "tilt report";
      if (type == kLevel) return "level report";
      return "normal report";
    case kReport2:
      return type == kAngle ? "angle report" : "smoke alarm report";
    case kReport3:
      return "self-check report";
    case kTempAlarm:
      return "temperature alarm report";
    case kHumidityAlarm:
      return "humidity alarm report";
    case kWriteConfig:
      return type == kVibration ? "write parameters" : "write configuration";
    case kReadConfig:
      return type == kVibration ? "read parameters" : "read configuration";
    case kReadVersion:
      return "read version";
    case kReboot:
      return type == kHumidity ? "reboot" : "reset";
    case kEnterUpgrade:
      return "enter upgrade";
    case kPowerTest:
      return "transmit-power test";
    case kSensitivityTest:
      return "sensitivity test";
    case kTemperatureTest:
      return "temperature test";
    case kNbWriteConfig:
      return "NB write configuration";
    case kNbReadConfig:
      return "NB read configuration";
    case kNbReadVersion:
      return "NB read version";
    case kNbReboot:
      return type == kSmoke ? "NB reboot" : "NB reset";
    case kNbUpgrade:
      return type == kSmoke ? "NB firmware upgrade" : "NB enter upgrade";
    case kNbSignal:
      return "NB signal strength";
    default:
      return "code " + Hex2(code);
  }
}

std::string Describe(std::span<const std::uint8_t> m, Direction dir) {
  if (m.empty()) return "empty message";
  if (m.size() == 6 && m[0] == kFrameStart && m[5] == kFrameEnd) {
    return "alarm acknowledgement for " + HexBytes(m.subspan(1, 4));
  }
  if (SerialUpgradeReceiver::IsUpgradePacket(m)) return DescribeSerialUpgrade(m, dir);
  if (NbUpgradeReceiver::IsUpgradePacket(m)) return DescribeNbUpgrade(m, dir);
  if (m.size() >= kFrameOverhead + 1 && m[0] == kFrameStart) {
    // Several frames may share a message; the first one names it.
    const std::size_t first = std::min(m.size(), std::size_t{m[7]} + kFrameOverhead);
    if (CheckFrame(m.first(first))) {
      std::string out = DescribeFrame(m.first(first), dir);
      if (first < m.size()) out += " (+" + std::to_string(m.size() - first) + " more bytes)";
      return out;
    }
    return "device frame with a bad sum or end byte";
  }
  return "not a frame (" + std::to_string(m.size()) + " bytes)";
}

std::string TraceLine(std::span<const std::uint8_t> message, Direction direction) {
  return std::string(direction == Direction::ToTerminal ? "RX " : "TX ") + HexBytes(message) +
         "  | " + Describe(message, direction);
}

}  // namespace tarnwick::sim
