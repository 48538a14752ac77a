/*
 * Receives a firmware image in CRC-protected blocks and checks its size and sum at the end. Arm
 * must be called first; until then OnPacket ignores packets without a reply. OnData adds good
 * blocks to image_ and sum_, and OnEnd takes both away and compares them with the end packet. A
 * bad block is refused without touching the collected image, so it can be sent again, while a bad
 * end packet discards everything.
 */
#include "sim/upgrade_receiver_serial.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "sim/crc16_modbus.h"

namespace tarnwick::sim {
namespace {

constexpr std::size_t kHeader = 11;  // 5E, six FF, marker, code, 2-byte length
// The header plus a 2-byte CRC and the tail, so a block of 512 bytes travels in a packet of 526.
constexpr std::size_t kDataOverhead = kHeader + 3;
constexpr std::size_t kEndSize = 22;
constexpr std::uint8_t kDataMarker = 0xB4;
constexpr std::uint8_t kEndMarker = 0xB5;
constexpr std::uint8_t kTail = 0x0A;

// The CRC covers only the result byte, not the header, just as in data packets it covers only the
// block. The 00 01 before the result is the length.
Bytes MakeReply(std::uint8_t marker, std::uint8_t code, std::uint8_t result) {
  Bytes out{0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, marker, code, 0x00, 0x01, result};
  PutU16Be(out, Crc16Modbus(std::span<const std::uint8_t>(&result, 1)));
  out.push_back(kTail);
  return out;
}

}  // namespace

bool SerialUpgradeReceiver::IsUpgradePacket(std::span<const std::uint8_t> m) {
  // The size test guards the range that all_of walks, bytes 1 to 6.
  return m.size() >= 7 && m[0] == 0x5E &&
         std::all_of(m.begin() + 1, m.begin() + 7, [](std::uint8_t b) { return b == 0xFF; });
}

Bytes SerialUpgradeReceiver::BlockReply(std::uint8_t result) {
  return MakeReply(kDataMarker, kDataCode, result);
}

Bytes SerialUpgradeReceiver::FinalReply(std::uint8_t result) {
  return MakeReply(kEndMarker, kEndCode, result);
}

// Discards whatever an earlier transfer left behind. Nothing clears armed_ afterwards, so a second
// image can follow an end packet without another call.
void SerialUpgradeReceiver::Arm() {
  armed_ = true;
  image_.clear();
  sum_ = 0;
}

UpgradeOutcome SerialUpgradeReceiver::OnPacket(std::span<const std::uint8_t> m) {
  if (!armed_)
    return {
        UpgradeStep::Ignored, {}, "upgrade packet before the enter-upgrade command: ignored", {}};
  // Byte 8 is read, so at least nine bytes are needed. Marker and code must both match; a mixed
  // pair is ignored without a reply.
  if (m.size() > 8 && m[7] == kDataMarker && m[8] == kDataCode) return OnData(m);
  if (m.size() > 8 && m[7] == kEndMarker && m[8] == kEndCode) return OnEnd(m);
  return {UpgradeStep::Ignored, {}, "upgrade packet of unknown kind: ignored", {}};
}

UpgradeOutcome SerialUpgradeReceiver::OnData(std::span<const std::uint8_t> m) {
  auto fail = [](std::string why) {
    return UpgradeOutcome{
        UpgradeStep::Failed, BlockReply(0x00), "data packet rejected: " + std::move(why), {}};
  };
  if (m.size() < kDataOverhead + 1) return fail("too short");
  const std::size_t n = ReadU16Be(m, 9);
  if (n == 0 || n > kMaxBlock) return fail("block length " + std::to_string(n));
  // Has to pass before the CRC is read at kHeader + n, since n comes from the packet itself. With
  // n = 512 the CRC sits at bytes 523 and 524.
  if (m.size() != n + kDataOverhead) {
    return fail(std::to_string(m.size()) + " bytes for a block of " + std::to_string(n));
  }
  if (m.back() != kTail) return fail("no 0A at the end");
  const auto data = m.subspan(kHeader, n);
  if (Crc16Modbus(data) != ReadU16Be(m, kHeader + n)) return fail("CRC mismatch");
  if (image_.size() + n > kMaxImageSize) return fail("image too large");
  // Reached only after each check has passed, which is what keeps image_ and sum_ in step when a
  // block is refused.
  image_.insert(image_.end(), data.begin(), data.end());
  sum_ = std::accumulate(data.begin(), data.end(), sum_,
                         [](std::uint32_t a, std::uint8_t b) { return a + b; });
  return {UpgradeStep::Progress,
          BlockReply(0x01),
          "block of " + std::to_string(n) + " bytes, " + std::to_string(image_.size()) + " so far",
          {}};
}

UpgradeOutcome SerialUpgradeReceiver::OnEnd(std::span<const std::uint8_t> m) {
  // Whatever the verdict, the transfer is over: the next data packet starts a new image.
  Bytes image = std::exchange(image_, {});
  const std::uint32_t sum = std::exchange(sum_, 0);
  auto fail = [](std::string why) {
    return UpgradeOutcome{
        UpgradeStep::Failed, FinalReply(0x00), "end packet rejected: " + std::move(why), {}};
  };
  if (m.size() != kEndSize || m.back() != kTail) return fail("malformed");
  // The field holds 4 although eight bytes of sum and size follow, so it cannot be used to find
  // the CRC; the offsets below are fixed.
  if (ReadU16Be(m, 9) != 4) return fail("length field is not 4");
  if (Crc16Modbus(m.subspan(kHeader, 8)) != ReadU16Be(m, 19)) return fail("CRC mismatch");
  // The sum comes before the size here, the reverse of the NB end packet.
  const std::uint32_t sentSum = ReadU32Be(m, 11);
  const std::uint32_t sentSize = ReadU32Be(m, 15);
  if (sentSize != static_cast<std::uint32_t>(image.size())) {
    return fail("size " + std::to_string(sentSize) + ", received " + std::to_string(image.size()));
  }
  if (sentSum != sum) return fail("sum mismatch");
  // The step is Verified whatever result byte is configured, so a caller should look at the step,
  // not the reply. Braced initialisers run left to right, so the note reads the size before the
  // image is moved out.
  return {UpgradeStep::Verified, FinalReply(verifiedResult_),
          "image of " + std::to_string(image.size()) + " bytes verified", std::move(image)};
}

}  // namespace tarnwick::sim
