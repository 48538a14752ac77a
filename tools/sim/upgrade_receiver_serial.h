#pragma once
// The terminal side of the serial firmware upgrade: data packets of up to 512 bytes protected by
// CRC-16/MODBUS, each answered with a block reply (code 0x05, result 0x01 ok / 0x00 check
// failed), then an end packet with the image's 32-bit sum and size, answered with the final
// reply (code 0x06, result 0x01 verified / 0x00 not).
#include <cstdint>
#include <span>

#include "sim/bytes.h"
#include "sim/upgrade_outcome.h"

namespace tarnwick::sim {

class SerialUpgradeReceiver {
 public:
  static constexpr std::size_t kMaxBlock = 512;
  static constexpr std::uint8_t kDataCode = 0x05;
  static constexpr std::uint8_t kEndCode = 0x06;
  static constexpr std::uint8_t kVerified = 0x01;

  // `verifiedResult`: the result byte of the final reply for an image that checked out; a
  // firmware that fills that byte otherwise is played with another value.
  explicit SerialUpgradeReceiver(std::uint8_t verifiedResult = kVerified)
      : verifiedResult_(verifiedResult) {}

  // 5E and six FF: the head of both packets. A device frame has its frame type at byte 5.
  [[nodiscard]] static bool IsUpgradePacket(std::span<const std::uint8_t> message);
  // Reply layout mirrors the packets: the code at byte 8, the result at byte 11, ending in 0A.
  [[nodiscard]] static Bytes BlockReply(std::uint8_t result);
  [[nodiscard]] static Bytes FinalReply(std::uint8_t result);

  // The terminal answered the enter-upgrade command: a transfer may start, from nothing.
  void Arm();
  [[nodiscard]] bool Armed() const { return armed_; }
  [[nodiscard]] std::size_t Received() const { return image_.size(); }

  [[nodiscard]] UpgradeOutcome OnPacket(std::span<const std::uint8_t> message);

 private:
  UpgradeOutcome OnData(std::span<const std::uint8_t> message);
  UpgradeOutcome OnEnd(std::span<const std::uint8_t> message);

  std::uint8_t verifiedResult_;
  bool armed_ = false;
  Bytes image_;
  std::uint32_t sum_ = 0;
};

}  // namespace tarnwick::sim
