/*
 * Collects a firmware image block by block and judges it when the end packet arrives. OnPacket
 * checks the frame and dispatches on the marker byte; OnData appends to image_ and keeps a running
 * sum_, and OnEnd compares both with what the sender claims. A first block must come before later
 * ones. Failures go through Fail, which drops the whole transfer, so the sender has to begin again
 * with a first block.
 */
#include "sim/upgrade_receiver_nb.h"

#include <numeric>
#include <utility>

#include "link/frame.h"

namespace tarnwick::sim {
namespace {

constexpr std::size_t kHeader = 6;  // FA 80 EF marker, 2-byte length
// The header plus one sum byte and the tail: a full block of 512 bytes makes a packet of 520.
constexpr std::size_t kOverhead = kHeader + 2;
constexpr std::size_t kEndSize = 16;
constexpr std::uint8_t kFirstBlock = 0x00;
constexpr std::uint8_t kLaterBlock = 0x01;
constexpr std::uint8_t kEndMarker = 0xFF;
constexpr std::uint8_t kTail = 0x0D;
// The verdicts only mean something to the tool in the 0xEF kind, so failures always use it.
constexpr std::uint8_t kVerdictKind = static_cast<std::uint8_t>(NbReplyKind::Ef);

}  // namespace

// The sum covers everything before it, marker bytes included. "ACK" with kind EF gives FA 80 EF 00
// 41 43 4B 38 0D.
Bytes NbUpgradeReceiver::Reply(std::uint8_t kind, std::string_view letters) {
  Bytes out{0xFA, 0x80, kind, 0x00};
  for (char letter : letters) out.push_back(static_cast<std::uint8_t>(letter));
  out.push_back(Sum8(out));
  out.push_back(kTail);
  return out;
}

// Also forgets the last verdict, so an end packet repeated after a reset is answered as a failure.
// The reply kind is kept, as it belongs to the collector and not to the transfer.
void NbUpgradeReceiver::Reset() {
  active_ = false;
  lastVerified_.reset();
  image_.clear();
  sum_ = 0;
}

UpgradeOutcome NbUpgradeReceiver::Fail(std::string why) {
  Reset();
  return {UpgradeStep::Failed, Reply(kVerdictKind, "DCK"), std::move(why), {}};
}

UpgradeOutcome NbUpgradeReceiver::OnPacket(std::span<const std::uint8_t> m) {
  // The size test comes first because the others index into the packet; eight bytes also cover the
  // marker and the length field read later. Byte 0 is not tested here but in IsUpgradePacket.
  if (m.size() < kOverhead || m[1] != 0x80 || m[2] != 0xEF || m.back() != kTail) {
    return Fail("upgrade packet malformed");
  }
  switch (m[3]) {
    case kFirstBlock:
    case kLaterBlock:
      return OnData(m);
    case kEndMarker:
      return OnEnd(m);
    default:
      return Fail("upgrade packet with marker " + std::to_string(m[3]));
  }
}

UpgradeOutcome NbUpgradeReceiver::OnData(std::span<const std::uint8_t> m) {
  const std::size_t n = ReadU16Be(m, 4);
  if (n == 0 || n > kMaxBlock) return Fail("data packet with block length " + std::to_string(n));
  // Must precede the sum check, which reads the byte at kHeader + n: for n = 512 that is byte 518
  // of 520.
  if (m.size() != n + kOverhead) {
    return Fail("data packet of " + std::to_string(m.size()) + " bytes for a block of " +
                std::to_string(n));
  }
  if (Sum8(m.first(kHeader + n)) != m[kHeader + n]) return Fail("data packet sum mismatch");
  if (m[3] == kFirstBlock) {
    // A first block always starts over: the tool restarts a transfer from its first byte.
    Reset();
    active_ = true;
  } else if (!active_) {
    return Fail("data packet before a first block");
  }
  if (image_.size() + n > kMaxImageSize) return Fail("image too large");
  const auto data = m.subspan(kHeader, n);
  image_.insert(image_.end(), data.begin(), data.end());
  // Starts from the old sum_, so the total runs across blocks. It cannot overflow: 16 MiB of FF
  // bytes add up to 4278190080, just under 2^32.
  sum_ = std::accumulate(data.begin(), data.end(), sum_,
                         [](std::uint32_t a, std::uint8_t b) { return a + b; });
  UpgradeOutcome out{
      UpgradeStep::Progress,
      Reply(static_cast<std::uint8_t>(kind_), "ACK"),
      "block of " + std::to_string(n) + " bytes, " + std::to_string(image_.size()) + " so far",
      {}};
  // Without an end packet there is no verdict to wait for: keep the image as it grows.
  if (kind_ == NbReplyKind::F3) out.image = image_;
  return out;
}

UpgradeOutcome NbUpgradeReceiver::OnEnd(std::span<const std::uint8_t> m) {
  // The 16 bytes are the header, 4 of size, 4 of sum, the packet sum at byte 14 and the tail,
  // hence a length field of 8.
  if (m.size() != kEndSize || ReadU16Be(m, 4) != 8) return Fail("end packet malformed");
  if (Sum8(m.first(14)) != m[14]) return Fail("end packet sum mismatch");
  const std::uint32_t sentSize = ReadU32Be(m, 6);
  const std::uint32_t sentSum = ReadU32Be(m, 10);
  if (!active_) {
    // An empty lastVerified_ compares unequal, so this matches only after a success. The repeat
    // carries no image, so the caller receives it once.
    if (lastVerified_ == std::pair{sentSize, sentSum}) {
      return {UpgradeStep::Verified,
              Reply(kVerdictKind, "ECK"),
              "end packet repeated: image already verified",
              {}};
    }
    return Fail("end packet without a transfer");
  }
  if (sentSize != static_cast<std::uint32_t>(image_.size())) {
    return Fail("end packet size " + std::to_string(sentSize) + ", received " +
                std::to_string(image_.size()));
  }
  if (sentSum != sum_) return Fail("end packet image sum mismatch");
  // The image is moved out before Reset clears the buffer, and lastVerified_ is set after Reset
  // because Reset would erase it.
  Bytes image = std::exchange(image_, {});
  const std::size_t size = image.size();
  Reset();
  lastVerified_ = std::pair{sentSize, sentSum};
  return {UpgradeStep::Verified, Reply(kVerdictKind, "ECK"),
          "image of " + std::to_string(size) + " bytes verified", std::move(image)};
}

}  // namespace tarnwick::sim
