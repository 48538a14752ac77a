#pragma once
// The NB collector firmware upgrade as a state machine; the dialog drives it as it drives
// SerialUpgrade.
//
// One data packet of up to 512 image bytes goes out per "ACK". With reply kind EF, an "ACK"
// that finds the image exhausted sends the end packet (again, if the collector asks again)
// and the collector's verdict, "ECK" or "DCK", closes the image. With reply kind F3 the
// exhausted image ends the transfer with success and no end packet. "ECK" before the end
// packet is only logged; "DCK" ends a running transfer whenever it comes. The first data
// packet's marker tells the collector that a new transfer begins, so "APP升级" may always start
// again.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "upgrade/firmware_upgrade.h"
#include "upgrade/nb_packets.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

class NbUpgrade final : public FirmwareUpgrade {
 public:
  // `image` must outlive the upgrade.
  explicit NbUpgrade(ImageSource& image) : FirmwareUpgrade(image) {}

  // A received message starting with FA and ending with 0D; `kind` is its byte 2.
  [[nodiscard]] UpgradeStep OnReply(std::uint8_t kind,
                                    std::span<const std::uint8_t> message) override;

 private:
  [[nodiscard]] std::span<const std::uint8_t> FirstPacket(std::size_t count) override;
  [[nodiscard]] std::span<std::uint8_t, kImageBlockSize> ReadArea() override;
  [[nodiscard]] bool HasFirstBlockMarker() const override { return true; }
  [[nodiscard]] UpgradeStep OnAck(bool endPacket);

  std::uint8_t marker_ = kNbFirstMarker;
  std::array<std::uint8_t, kNbPacketMax> packet_{};
};

}  // namespace tarnwick
