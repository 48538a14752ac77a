#include "monitor/traffic_describer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "link/complete_message.h"
#include "link/frame.h"
#include "monitor/frame_names.h"
#include "protocol/frame_types.h"
#include "upgrade/checksums.h"
#include "upgrade/nb_packets.h"
#include "upgrade/serial_packets.h"

namespace tarnwick {
namespace {

constexpr std::uint8_t kNbStart = 0xFA;
constexpr std::size_t kAlarmAckSize = 6;
constexpr const char* kSeparator = "，";

std::string Hex2(std::uint8_t b) {
  std::array<char, 3> text{};
  std::snprintf(text.data(), text.size(), "%02X", b);
  return text.data();
}

std::uint16_t U16Be(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::uint32_t U32Be(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

bool IsSerialUpgrade(std::span<const std::uint8_t> m) {
  return m.size() >= 7 && m[0] == kFrameStart &&
         std::all_of(m.begin() + 1, m.begin() + 7, [](std::uint8_t b) { return b == 0xFF; });
}

bool IsNbUpgrade(std::span<const std::uint8_t> m) {
  return !m.empty() && m[0] == kNbStart;
}

bool IsAlarmAck(std::span<const std::uint8_t> m) {
  return m.size() == kAlarmAckSize && m[0] == kFrameStart && m[5] == kFrameEnd;
}

std::string PrintableText(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    out += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
  }
  return out;
}

std::string CheckWords(bool good) {
  return good ? "校验正确" : "校验错误";
}

// Which bytes are guard values: the payload and the sum of every frame in the message whose
// code carries one. A frame cut short or damaged is masked to its end byte, whatever its
// length byte claims.
std::vector<bool> GuardMask(std::span<const std::uint8_t> m) {
  std::vector<bool> mask(m.size(), false);
  if (IsSerialUpgrade(m) || IsNbUpgrade(m) || IsAlarmAck(m)) return mask;
  std::size_t at = 0;
  while (at + kMinFrame <= m.size() && m[at] == kFrameStart) {
    const auto rest = m.subspan(at);
    const std::size_t whole = CompleteFrameLength(rest);
    if (CarriesGuard(rest[6])) {
      std::size_t end = rest.size();
      if (whole > 0) {
        end = whole - 1;
      } else if (rest.back() == kFrameEnd) {
        end = rest.size() - 1;
      }
      for (std::size_t i = 8; i < end; ++i) mask[at + i] = true;
    }
    if (whole == 0) break;
    at += whole;
  }
  return mask;
}

// "温湿度 读版本应答，版本"TH-1"，校验正确".
std::string FrameWords(TrafficDirection direction, std::span<const std::uint8_t> f,
                       TrafficKind& kind) {
  const std::uint8_t type = f[5];
  const std::uint8_t code = f[6];
  std::string out = FrameTypeName(type) + " " + FrameCodeName(type, code);
  if (direction == TrafficDirection::ToTerminal) {
    kind = TrafficKind::Command;
  } else if (IsReportCode(code)) {
    kind = TrafficKind::Report;
  } else {
    kind = TrafficKind::Reply;
    out += "应答";
  }
  const std::size_t declared = f[7];
  const std::size_t payloadEnd = std::min(f.size() - 2, 8 + declared);
  const auto payload = f.subspan(8, payloadEnd > 8 ? payloadEnd - 8 : 0);
  if (direction == TrafficDirection::FromTerminal &&
      (code == frame_code::kReadVersion || code == frame_code::kNbReadVersion)) {
    out += std::string(kSeparator) + "版本\"" + PrintableText(payload) + "\"";
  }
  out += kSeparator + CheckWords(true);
  if (f.size() != declared + kFrameOverhead) {
    out += std::string(kSeparator) + "长度字节" + std::to_string(declared) + "与实际" +
           std::to_string(f.size()) + "字节不符";
  }
  return out;
}

}  // namespace

std::string MaskedHex(std::span<const std::uint8_t> m, std::size_t maxShown) {
  const std::vector<bool> mask = GuardMask(m);
  const auto byte = [&](std::size_t i) { return mask[i] ? std::string("**") : Hex2(m[i]); };
  std::string out;
  const std::size_t shown = std::min(m.size(), maxShown);
  out.reserve(shown * 3 + 24);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) out += ' ';
    out += byte(i);
  }
  if (shown < m.size()) {
    out += " ... " + byte(m.size() - 1) + " (" + std::to_string(m.size()) + " bytes)";
  }
  return out;
}

TrafficDescription TrafficDescriber::Describe(TrafficDirection direction,
                                              std::span<const std::uint8_t> m) {
  TrafficDescription out;
  out.hex = MaskedHex(m, hexShown_);
  out.kind = TrafficKind::Error;
  if (m.empty()) {
    out.words = "空消息";
  } else if (IsSerialUpgrade(m)) {
    out.words = DescribeSerialUpgrade(direction, m, out.kind);
  } else if (IsNbUpgrade(m)) {
    out.words = DescribeNbUpgrade(direction, m, out.kind);
  } else if (IsAlarmAck(m)) {
    out.kind =
        direction == TrafficDirection::ToTerminal ? TrafficKind::Command : TrafficKind::Error;
    out.words = "报警确认，地址 " + MaskedHex(m.subspan(1, 4));
  } else if (m[0] == kFrameStart && m.size() >= kMinFrame) {
    // A command frame between transfers (enter upgrade, above all) starts the count afresh;
    // an alarm acknowledgement in the middle of one does not.
    if (direction == TrafficDirection::ToTerminal) Reset();
    if (CheckFrame(m)) {
      out.words = FrameWords(direction, m, out.kind);
    } else if (const std::size_t first = CompleteFrameLength(m); first > 0) {
      // Several frames close together share a message; the first one names it.
      out.words = FrameWords(direction, m.first(first), out.kind) + kSeparator + "另有" +
                  std::to_string(m.size() - first) + "字节";
    } else {
      out.words =
          FrameTypeName(m[5]) + " " + FrameCodeName(m[5], m[6]) + kSeparator + CheckWords(false);
    }
  } else if (m[0] == kFrameStart) {
    out.words = "不完整的帧（" + std::to_string(m.size()) + "字节）";
  } else {
    out.words = "无法识别（" + std::to_string(m.size()) + "字节）";
  }
  return out;
}

void TrafficDescriber::Reset() {
  serialBlock_ = 0;
  nbBlock_ = 0;
}

std::string TrafficDescriber::DescribeSerialUpgrade(TrafficDirection direction,
                                                    std::span<const std::uint8_t> m,
                                                    TrafficKind& kind) {
  kind = TrafficKind::Upgrade;
  if (m.size() <= kSerialReplyCodeOffset) {
    kind = TrafficKind::Error;
    return "串口升级包不完整（" + std::to_string(m.size()) + "字节）";
  }
  const std::uint8_t code = m[kSerialReplyCodeOffset];
  if (direction == TrafficDirection::FromTerminal) {
    if (m.size() <= kSerialReplyResultOffset) {
      kind = TrafficKind::Error;
      return "串口升级应答不完整（" + std::to_string(m.size()) + "字节）";
    }
    const std::uint8_t result = m[kSerialReplyResultOffset];
    const std::string verdict =
        "结果" + Hex2(result) + (result == kSerialBlockAccepted ? "（通过）" : "（未通过）");
    if (code == kSerialBlockCode) {
      const std::string block = serialBlock_ > 0 ? "第" + std::to_string(serialBlock_) : "";
      return "串口升级 " + block + "块应答" + kSeparator + verdict;
    }
    if (code == kSerialFinalCode) return std::string("串口升级 结束应答") + kSeparator + verdict;
    return "串口升级应答" + std::string(kSeparator) + "代码" + Hex2(code);
  }
  const bool closed = m.back() == 0x0A;
  if (code == kSerialBlockCode && m.size() >= kSerialDataOffset) {
    ++serialBlock_;
    const std::size_t n = U16Be(m, 9);
    std::string out = "串口升级 第" + std::to_string(serialBlock_) + "块" + kSeparator +
                      std::to_string(n) + "字节" + kSeparator;
    if (m.size() != n + kSerialPacketOverhead) {
      kind = TrafficKind::Error;
      return out + "长度不符（" + std::to_string(m.size()) + "字节）";
    }
    const auto data = m.subspan(kSerialDataOffset, n);
    const bool good = closed && U16Be(m, kSerialDataOffset + n) == Crc16Modbus(data);
    if (!good) kind = TrafficKind::Error;
    return out + CheckWords(good);
  }
  if (code == kSerialFinalCode && m.size() == kSerialEndPacketSize) {
    serialBlock_ = 0;
    const bool good = closed && U16Be(m, 19) == Crc16Modbus(m.subspan(11, 8));
    if (!good) kind = TrafficKind::Error;
    return std::string("串口升级 结束包") + kSeparator + "累加和" + std::to_string(U32Be(m, 11)) +
           kSeparator + "大小" + std::to_string(U32Be(m, 15)) + "字节" + kSeparator +
           CheckWords(good);
  }
  kind = TrafficKind::Error;
  return "串口升级包" + std::string(kSeparator) + "代码" + Hex2(code) + kSeparator + "长度" +
         std::to_string(m.size()) + "字节";
}

std::string TrafficDescriber::DescribeNbUpgrade(TrafficDirection direction,
                                                std::span<const std::uint8_t> m,
                                                TrafficKind& kind) {
  kind = TrafficKind::Upgrade;
  if (direction == TrafficDirection::FromTerminal) {
    if (m.size() < kNbReplyLettersOffset + 3) {
      kind = TrafficKind::Error;
      return "NB升级应答不完整（" + std::to_string(m.size()) + "字节）";
    }
    const std::string letters = PrintableText(m.subspan(kNbReplyLettersOffset, 3));
    std::string out = "NB升级应答 \"" + letters + "\"（种类" + Hex2(m[kNbReplyKindOffset]) + "）";
    if (letters == "ACK") {
      return nbBlock_ > 0 ? out + kSeparator + "第" + std::to_string(nbBlock_) + "块已收" : out;
    }
    if (letters == "ECK") return out + kSeparator + "升级成功";
    if (letters == "DCK") return out + kSeparator + "校验失败";
    return out;
  }
  if (m.size() < kNbDataOffset) {
    kind = TrafficKind::Error;
    return "NB升级包不完整（" + std::to_string(m.size()) + "字节）";
  }
  const std::size_t n = U16Be(m, 4);
  const bool lengthOk = m.size() == n + kNbPacketOverhead;
  const bool good = lengthOk && m.back() == 0x0D && m[m.size() - 2] == ByteSum8(m.first(6 + n));
  if (!good) kind = TrafficKind::Error;
  if (m[3] == kNbEndMarker) {
    nbBlock_ = 0;
    if (m.size() < kNbEndPacketSize) return "NB升级 结束包" + std::string(kSeparator) + "不完整";
    return std::string("NB升级 结束包") + kSeparator + "大小" + std::to_string(U32Be(m, 6)) +
           "字节" + kSeparator + "累加和" + std::to_string(U32Be(m, 10)) + kSeparator +
           CheckWords(good);
  }
  nbBlock_ = m[3] == kNbFirstMarker ? 1 : nbBlock_ + 1;
  std::string out = "NB升级 第" + std::to_string(nbBlock_) + "块" + kSeparator + std::to_string(n) +
                    "字节" + kSeparator;
  if (!lengthOk) return out + "长度不符（" + std::to_string(m.size()) + "字节）";
  return out + CheckWords(good);
}

}  // namespace tarnwick
