/*
 * Describes one message on the line as masked hex, a kind and a list of phrases. Describe sorts
 * the message by its first bytes and size, then hands it to the serial or NB upgrade reader, to
 * FrameWords for an ordinary frame, or words it on the spot. GuardMask decides separately which
 * bytes the hex hides, walking the message frame by frame. The only state that changes between
 * calls is the two block counters, which sent messages advance or clear and replies merely read,
 * so messages must come in line order.
 */
#include "monitor/traffic_describer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "link/complete_message.h"
#include "link/frame.h"
#include "monitor/frame_names.h"
#include "protocol/frame_types.h"
#include "text/translate_noop.h"
#include "upgrade/checksums.h"
#include "upgrade/nb_packets.h"
#include "upgrade/serial_packets.h"

namespace tarnwick {
namespace {

constexpr std::uint8_t kNbStart = 0xFA;
constexpr std::size_t kAlarmAckSize = 6;

std::string Hex2(std::uint8_t b) {
  std::array<char, 3> text{};
  std::snprintf(text.data(), text.size(), "%02X", b);
  return text.data();
}

// The words piece by piece: fixed texts marked for the window's translation and data (numbers,
// hex, what the terminal sent) as arguments; the words are the pieces one after another.
class Phrases {
 public:
  Phrases() = default;
  // Takes back the plain vector the two upgrade readers return, as their declarations in the
  // header cannot name this file-local class.
  explicit Phrases(std::vector<CoreMessage> list) : list_(std::move(list)) {}

  Phrases& Add(std::string_view format, std::vector<CoreArg> args = {}) {
    list_.push_back(CoreMessage{format, std::move(args)});
    return *this;
  }
  Phrases& Add(CoreMessage phrase) {
    list_.push_back(std::move(phrase));
    return *this;
  }
  Phrases& Add(const Phrases& more) {
    list_.insert(list_.end(), more.list_.begin(), more.list_.end());
    return *this;
  }
  Phrases& Separator() { return Add(kSeparatorText); }
  // Data that is never translated (a space, letters the terminal sent).
  Phrases& Data(std::string text) { return Add(kDataPhrase, {std::move(text)}); }

  [[nodiscard]] std::vector<CoreMessage> Take() { return std::move(list_); }

 private:
  static constexpr std::string_view kSeparatorText = QT_TRANSLATE_NOOP("core", "，");
  static constexpr std::string_view kDataPhrase = "%1";
  std::vector<CoreMessage> list_;
};

std::string Number(std::size_t n) {
  return std::to_string(n);
}

// The caller must have checked that at + 1 lies inside the span. Bytes 04 00 read as 1024.
std::uint16_t U16Be(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::uint32_t U32Be(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// The start byte is that of ordinary frames; six FF bytes, lying where a frame has its address,
// type and code, tell the two apart. So this has to be tested before the frame branch, and a frame
// with FF in all six places counts as an upgrade packet.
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

// Stops at the first zero byte and puts a dot for anything outside 0x20 to 0x7E: 54 48 07 31 00 41
// gives "TH.1".
std::string PrintableText(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    out += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '.';
  }
  return out;
}

CoreMessage CheckWords(bool good) {
  return {good ? QT_TRANSLATE_NOOP("core", "校验正确") : QT_TRANSLATE_NOOP("core", "校验错误"), {}};
}

constexpr std::string_view kIncompleteFrameFormat =
    QT_TRANSLATE_NOOP("core", "不完整的帧（%1字节）");
constexpr std::string_view kBytesFormat = QT_TRANSLATE_NOOP("core", "%1字节");
constexpr std::string_view kLengthWrongFormat = QT_TRANSLATE_NOOP("core", "长度不符（%1字节）");
constexpr std::string_view kSumFormat = QT_TRANSLATE_NOOP("core", "累加和%1");
constexpr std::string_view kSizeFormat = QT_TRANSLATE_NOOP("core", "大小%1字节");

// Which bytes are guard values: the payload and the sum of every frame in the message whose
// code carries one. A frame cut short or damaged is masked to its end byte, whatever its
// length byte claims.
std::vector<bool> GuardMask(std::span<const std::uint8_t> m) {
  std::vector<bool> mask(m.size(), false);
  if (IsSerialUpgrade(m) || IsNbUpgrade(m) || IsAlarmAck(m)) return mask;
  std::size_t at = 0;
  // kMinFrame has to span at least seven bytes, because the code at index 6 is read without
  // another check.
  while (at + kMinFrame <= m.size() && m[at] == kFrameStart) {
    const auto rest = m.subspan(at);
    const std::size_t whole = CompleteFrameLength(rest);
    if (CarriesGuard(rest[6])) {
      // In a whole frame of 14 bytes the end becomes 13, so bytes 8 to 12 are masked: four of
      // payload and the sum. Without a known length everything from byte 8 on is masked, apart
      // from a closing end byte.
      std::size_t end = rest.size();
      if (whole > 0) {
        end = whole - 1;
      } else if (rest.back() == kFrameEnd) {
        end = rest.size() - 1;
      }
      for (std::size_t i = 8; i < end; ++i) mask[at + i] = true;
    }
    // Without a length there is no telling where a next frame starts, and adding 0 would loop
    // forever.
    if (whole == 0) break;
    at += whole;
  }
  return mask;
}

// "温度 读版本应答，版本"TH-1"，校验正确".
Phrases FrameWords(TrafficDirection direction, std::span<const std::uint8_t> f, TrafficKind& kind) {
  // Both callers have tested the size for these two bytes and found the frame complete, so the
  // check words further down are fixed to good.
  const std::uint8_t type = f[5];
  const std::uint8_t code = f[6];
  Phrases out;
  out.Add(FrameTypePhrase(type)).Data(" ").Add(FrameCodePhrase(type, code));
  if (direction == TrafficDirection::ToTerminal) {
    kind = TrafficKind::Command;
  } else if (IsReportCode(code)) {
    kind = TrafficKind::Report;
  } else {
    kind = TrafficKind::Reply;
    out.Add(QT_TRANSLATE_NOOP("core", "应答"));
  }
  // A frame shorter than the overhead has no length byte and no payload: what would be them
  // are its sum and end bytes, or nothing at all.
  if (f.size() < kFrameOverhead) {
    return out.Separator()
        .Add(CheckWords(true))
        .Separator()
        .Add(kIncompleteFrameFormat, {Number(f.size())});
  }
  const std::size_t declared = f[7];
  // The smaller of the real and the declared end bounds the payload, so a wrong length byte cannot
  // reach into the sum or past the message. A 14-byte frame declaring 6 gives min(12, 14) = 12,
  // hence 4 payload bytes, and the mismatch is worded below.
  const std::size_t payloadEnd = std::min(f.size() - 2, 8 + declared);
  const auto payload = f.subspan(8, payloadEnd - 8);
  // The version answer is the only frame payload quoted in the words; all others stay out, guard
  // values among them.
  if (direction == TrafficDirection::FromTerminal &&
      (code == frame_code::kReadVersion || code == frame_code::kNbReadVersion)) {
    out.Separator().Add(QT_TRANSLATE_NOOP("core", "版本\"%1\""), {PrintableText(payload)});
  }
  out.Separator().Add(CheckWords(true));
  if (f.size() != declared + kFrameOverhead) {
    out.Separator().Add(QT_TRANSLATE_NOOP("core", "长度字节%1与实际%2字节不符"),
                        {Number(declared), Number(f.size())});
  }
  return out;
}

std::string Joined(const std::vector<CoreMessage>& phrases) {
  std::string out;
  for (const CoreMessage& phrase : phrases) out += phrase.Text();
  return out;
}

}  // namespace

std::string MaskedHex(std::span<const std::uint8_t> m, std::size_t maxShown) {
  // The mask covers the whole message, not just the shown part, because the last byte printed in
  // the tail goes through it too.
  const std::vector<bool> mask = GuardMask(m);
  const auto byte = [&](std::size_t i) { return mask[i] ? std::string("**") : Hex2(m[i]); };
  std::string out;
  const std::size_t shown = std::min(m.size(), maxShown);
  out.reserve(shown * 3 + 24);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) out += ' ';
    out += byte(i);
  }
  // For 300 bytes ending in 0A and a limit of 256 the tail reads " ... 0A (300 bytes)". An empty
  // message gives an empty string.
  if (shown < m.size()) {
    out += " ... " + byte(m.size() - 1) + " (" + std::to_string(m.size()) + " bytes)";
  }
  return out;
}

TrafficDescription TrafficDescriber::Describe(TrafficDirection direction,
                                              std::span<const std::uint8_t> m) {
  TrafficDescription out;
  out.hex = MaskedHex(m, hexShown_);
  // Error stands unless a branch below sets another kind, so damaged frames and unrecognised bytes
  // need no assignment of their own.
  out.kind = TrafficKind::Error;
  Phrases words;
  // The order matters: m[0] needs a non-empty message, and the serial upgrade and alarm
  // acknowledgement tests must come before the frame branches, since all of them begin with
  // kFrameStart.
  if (m.empty()) {
    words.Add(QT_TRANSLATE_NOOP("core", "空消息"));
  } else if (IsSerialUpgrade(m)) {
    words = Phrases(DescribeSerialUpgrade(direction, m, out.kind));
  } else if (IsNbUpgrade(m)) {
    words = Phrases(DescribeNbUpgrade(direction, m, out.kind));
  } else if (IsAlarmAck(m)) {
    out.kind =
        direction == TrafficDirection::ToTerminal ? TrafficKind::Command : TrafficKind::Error;
    words.Add(QT_TRANSLATE_NOOP("core", "报警确认，地址 %1"), {MaskedHex(m.subspan(1, 4))});
  } else if (m[0] == kFrameStart && m.size() >= kMinFrame) {
    // A command frame between transfers (enter upgrade, above all) starts the count afresh;
    // an alarm acknowledgement in the middle of one does not.
    if (direction == TrafficDirection::ToTerminal) Reset();
    if (CheckFrame(m)) {
      words = FrameWords(direction, m, out.kind);
    } else if (const std::size_t first = CompleteFrameLength(m); first > 0) {
      // Several frames close together share a message; the first one names it.
      words = FrameWords(direction, m.first(first), out.kind);
      // For 40 bytes with a first frame of 14 this reports 26 more. They get no words of their
      // own, though GuardMask still walks them for the hex.
      words.Separator().Add(QT_TRANSLATE_NOOP("core", "另有%1字节"), {Number(m.size() - first)});
    } else {
      // Type and code are named as read, though either may be the damaged byte; the kind stays
      // Error.
      words.Add(FrameTypePhrase(m[5])).Data(" ").Add(FrameCodePhrase(m[5], m[6]));
      words.Separator().Add(CheckWords(false));
    }
  } else if (m[0] == kFrameStart) {
    words.Add(kIncompleteFrameFormat, {Number(m.size())});
  } else {
    words.Add(QT_TRANSLATE_NOOP("core", "无法识别（%1字节）"), {Number(m.size())});
  }
  out.phrases = words.Take();
  out.words = Joined(out.phrases);
  return out;
}

void TrafficDescriber::Reset() {
  serialBlock_ = 0;
  nbBlock_ = 0;
}

std::vector<CoreMessage> TrafficDescriber::DescribeSerialUpgrade(TrafficDirection direction,
                                                                 std::span<const std::uint8_t> m,
                                                                 TrafficKind& kind) {
  kind = TrafficKind::Upgrade;
  Phrases out;
  if (m.size() <= kSerialReplyCodeOffset) {
    kind = TrafficKind::Error;
    return out.Add(QT_TRANSLATE_NOOP("core", "串口升级包不完整（%1字节）"), {Number(m.size())})
        .Take();
  }
  const std::uint8_t code = m[kSerialReplyCodeOffset];
  if (direction == TrafficDirection::FromTerminal) {
    if (m.size() <= kSerialReplyResultOffset) {
      kind = TrafficKind::Error;
      return out.Add(QT_TRANSLATE_NOOP("core", "串口升级应答不完整（%1字节）"), {Number(m.size())})
          .Take();
    }
    const std::uint8_t result = m[kSerialReplyResultOffset];
    const CoreMessage verdict{result == kSerialBlockAccepted
                                  ? MessageFormat(QT_TRANSLATE_NOOP("core", "结果%1（通过）"))
                                  : MessageFormat(QT_TRANSLATE_NOOP("core", "结果%1（未通过）")),
                              {Hex2(result)}};
    if (code == kSerialBlockCode) {
      // The number is that of the last packet sent, not read from the reply; at 0, as when
      // watching began in mid-transfer, it is left out.
      if (serialBlock_ > 0) {
        out.Add(QT_TRANSLATE_NOOP("core", "串口升级 第%1块应答"), {Number(serialBlock_)});
      } else {
        out.Add(QT_TRANSLATE_NOOP("core", "串口升级 块应答"));
      }
      return out.Separator().Add(verdict).Take();
    }
    if (code == kSerialFinalCode) {
      return out.Add(QT_TRANSLATE_NOOP("core", "串口升级 结束应答"))
          .Separator()
          .Add(verdict)
          .Take();
    }
    out.Add(QT_TRANSLATE_NOOP("core", "串口升级应答")).Separator();
    return out.Add(kUnknownCodeFormat, {Hex2(code)}).Take();
  }
  const bool closed = m.back() == 0x0A;
  if (code == kSerialBlockCode && m.size() >= kSerialDataOffset) {
    // Counted before length and check are tested, so a damaged packet takes a number too, and
    // describing one message twice counts it twice.
    ++serialBlock_;
    const std::size_t n = U16Be(m, 9);
    out.Add(QT_TRANSLATE_NOOP("core", "串口升级 第%1块"), {Number(serialBlock_)}).Separator();
    out.Add(kBytesFormat, {Number(n)}).Separator();
    // Must come before the subspan below, which would run past the message if n were larger than
    // the data present.
    if (m.size() != n + kSerialPacketOverhead) {
      kind = TrafficKind::Error;
      return out.Add(kLengthWrongFormat, {Number(m.size())}).Take();
    }
    const auto data = m.subspan(kSerialDataOffset, n);
    const bool good = closed && U16Be(m, kSerialDataOffset + n) == Crc16Modbus(data);
    if (!good) kind = TrafficKind::Error;
    return out.Add(CheckWords(good)).Take();
  }
  if (code == kSerialFinalCode && m.size() == kSerialEndPacketSize) {
    // Cleared even when the check fails; the next data packet is block 1 again.
    serialBlock_ = 0;
    // Bytes 11 to 14 hold the sum and 15 to 18 the size; the CRC at 19 covers these eight.
    const bool good = closed && U16Be(m, 19) == Crc16Modbus(m.subspan(11, 8));
    if (!good) kind = TrafficKind::Error;
    out.Add(QT_TRANSLATE_NOOP("core", "串口升级 结束包")).Separator();
    out.Add(kSumFormat, {Number(U32Be(m, 11))}).Separator();
    out.Add(kSizeFormat, {Number(U32Be(m, 15))}).Separator();
    return out.Add(CheckWords(good)).Take();
  }
  // Also reached by a known code whose size does not fit: a block packet too short for its header,
  // or an end packet of another size.
  kind = TrafficKind::Error;
  out.Add(QT_TRANSLATE_NOOP("core", "串口升级包")).Separator();
  out.Add(kUnknownCodeFormat, {Hex2(code)}).Separator();
  return out.Add(QT_TRANSLATE_NOOP("core", "长度%1字节"), {Number(m.size())}).Take();
}

std::vector<CoreMessage> TrafficDescriber::DescribeNbUpgrade(TrafficDirection direction,
                                                             std::span<const std::uint8_t> m,
                                                             TrafficKind& kind) {
  kind = TrafficKind::Upgrade;
  Phrases out;
  if (direction == TrafficDirection::FromTerminal) {
    if (m.size() < kNbReplyLettersOffset + 3) {
      kind = TrafficKind::Error;
      return out.Add(QT_TRANSLATE_NOOP("core", "NB升级应答不完整（%1字节）"), {Number(m.size())})
          .Take();
    }
    const std::string letters = PrintableText(m.subspan(kNbReplyLettersOffset, 3));
    out.Add(QT_TRANSLATE_NOOP("core", "NB升级应答 \"%1\"（种类%2）"),
            {letters, Hex2(m[kNbReplyKindOffset])});
    if (letters == "ACK") {
      if (nbBlock_ > 0) {
        out.Separator().Add(QT_TRANSLATE_NOOP("core", "第%1块已收"), {Number(nbBlock_)});
      }
      return out.Take();
    }
    if (letters == "ECK") return out.Separator().Add(QT_TRANSLATE_NOOP("core", "升级成功")).Take();
    // A failed upgrade keeps the kind Upgrade: in these replies Error marks a message cut short,
    // not a bad outcome.
    if (letters == "DCK") return out.Separator().Add(QT_TRANSLATE_NOOP("core", "校验失败")).Take();
    return out.Take();
  }
  if (m.size() < kNbDataOffset) {
    kind = TrafficKind::Error;
    return out.Add(QT_TRANSLATE_NOOP("core", "NB升级包不完整（%1字节）"), {Number(m.size())})
        .Take();
  }
  const std::size_t n = U16Be(m, 4);
  const bool lengthOk = m.size() == n + kNbPacketOverhead;
  // lengthOk must stand first, as it keeps first(6 + n) inside the message. The sum covers header
  // and data, so n = 512 sums 518 bytes, whereas the serial CRC leaves the header out.
  const bool good = lengthOk && m.back() == 0x0D && m[m.size() - 2] == ByteSum8(m.first(6 + n));
  if (!good) kind = TrafficKind::Error;
  if (m[3] == kNbEndMarker) {
    nbBlock_ = 0;
    out.Add(QT_TRANSLATE_NOOP("core", "NB升级 结束包")).Separator();
    if (m.size() < kNbEndPacketSize) return out.Add(QT_TRANSLATE_NOOP("core", "不完整")).Take();
    // Size comes first and the sum second, the other way round from the serial end packet.
    out.Add(kSizeFormat, {Number(U32Be(m, 6))}).Separator();
    out.Add(kSumFormat, {Number(U32Be(m, 10))}).Separator();
    return out.Add(CheckWords(good)).Take();
  }
  // The first marker restarts the count whatever it was; other markers add one, so a describer
  // that joins at the third block calls it block 1.
  nbBlock_ = m[3] == kNbFirstMarker ? 1 : nbBlock_ + 1;
  out.Add(QT_TRANSLATE_NOOP("core", "NB升级 第%1块"), {Number(nbBlock_)}).Separator();
  out.Add(kBytesFormat, {Number(n)}).Separator();
  if (!lengthOk) return out.Add(kLengthWrongFormat, {Number(m.size())}).Take();
  return out.Add(CheckWords(good)).Take();
}

}  // namespace tarnwick
