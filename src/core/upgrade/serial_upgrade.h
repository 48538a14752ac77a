#pragma once
// The serial firmware upgrade as a state machine. The dialog feeds it the user's actions and
// the replies that the receive framing routes to it, writes the packet of each step to the
// port when the port is open, shows the step's message, and renders the labels and the
// progress bar from the getters after every event.
//
// One data packet of up to 512 image bytes goes out per accepted block reply (code 05, result
// 01); when the image is exhausted the end packet goes out and the image is let go. The final
// reply (code 06) to the end packet carries its result where a block reply does: 01 is
// success, anything else means the terminal did not take the image. A final reply before the
// end packet is only logged. The protocol has no first-block marker, so a transfer that
// stopped midway needs the terminal put into upgrade mode again (see Start).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "upgrade/firmware_upgrade.h"
#include "upgrade/serial_packets.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

class SerialUpgrade final : public FirmwareUpgrade {
 public:
  // `image` must outlive the upgrade.
  explicit SerialUpgrade(ImageSource& image) : FirmwareUpgrade(image) {}

  // A received message starting with 5E and ending with 0A; `code` is its byte 8.
  [[nodiscard]] UpgradeStep OnReply(std::uint8_t code,
                                    std::span<const std::uint8_t> message) override;

 private:
  [[nodiscard]] std::span<const std::uint8_t> FirstPacket(std::size_t count) override;
  [[nodiscard]] std::span<std::uint8_t, kImageBlockSize> ReadArea() override;
  [[nodiscard]] bool HasFirstBlockMarker() const override { return false; }
  [[nodiscard]] UpgradeStep OnBlockAccepted();
  [[nodiscard]] UpgradeStep OnFinalReply(std::span<const std::uint8_t> message);

  std::array<std::uint8_t, kSerialPacketMax> packet_{};
};

}  // namespace tarnwick
