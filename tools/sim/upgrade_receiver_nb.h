#pragma once
// The collector side of the NB firmware upgrade: data packets FA 80 EF marker (0x00 first,
// 0x01 later), length, up to 512 bytes, 8-bit sum, 0D; each answered "ACK". The end packet
// (marker 0xFF, image size and 32-bit sum) is answered "ECK" when the image checks out and
// "DCK" when it does not; a packet that fails its check is answered "DCK" at once.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "sim/bytes.h"
#include "sim/upgrade_outcome.h"

namespace tarnwick::sim {

// Byte 2 of the collector's replies. The 0xF3 kind of collector ends the transfer by itself
// after the last block, so it never sees an end packet.
enum class NbReplyKind : std::uint8_t { Ef = 0xEF, F3 = 0xF3 };

class NbUpgradeReceiver {
 public:
  static constexpr std::size_t kMaxBlock = 512;

  explicit NbUpgradeReceiver(NbReplyKind kind = NbReplyKind::Ef) : kind_(kind) {}

  [[nodiscard]] static bool IsUpgradePacket(std::span<const std::uint8_t> message) {
    return !message.empty() && message[0] == 0xFA;
  }
  // FA 80 kind 00, the three letters, an 8-bit sum of the bytes before it, 0D.
  [[nodiscard]] static Bytes Reply(std::uint8_t kind, std::string_view letters);

  // The enter-upgrade command: forget any transfer in progress.
  void Reset();
  [[nodiscard]] bool Active() const { return active_; }
  [[nodiscard]] std::size_t Received() const { return image_.size(); }

  [[nodiscard]] UpgradeOutcome OnPacket(std::span<const std::uint8_t> message);

 private:
  UpgradeOutcome OnData(std::span<const std::uint8_t> message);
  UpgradeOutcome OnEnd(std::span<const std::uint8_t> message);
  UpgradeOutcome Fail(std::string why);

  NbReplyKind kind_;
  bool active_ = false;
  Bytes image_;
  std::uint32_t sum_ = 0;
  // Size and sum of the last verified image: a repeated end packet (the tool sends it again when
  // our verdict went missing) gets the same verdict instead of a failure.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> lastVerified_;
};

}  // namespace tarnwick::sim
