#pragma once
// The NB collector firmware upgrade as a state machine; the dialog drives it as it drives
// SerialUpgrade.
//
// One data packet of up to 512 image bytes goes out per "ACK". With reply kind EF, an "ACK"
// that finds the image exhausted sends the end packet (again, if the collector asks again)
// and the collector's verdict, "ECK" or "DCK", closes the image. With reply kind F3 the
// exhausted image ends the transfer with success and no end packet.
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

  // "APP升级" with the text of the (read-only) path box; starts again at the first block.
  [[nodiscard]] UpgradeStep Start(std::string_view pathText) override;
  // A received message starting with FA and ending with 0D; `kind` is its byte 2.
  [[nodiscard]] UpgradeStep OnReply(std::uint8_t kind,
                                    std::span<const std::uint8_t> message) override;

 private:
  [[nodiscard]] UpgradeStep OnAck(bool endPacket);
  [[nodiscard]] UpgradeStep Finish(UpgradePhase phase, std::string_view text,
                                   MessageButtons buttons);

  std::uint8_t marker_ = kNbFirstMarker;
  std::array<std::uint8_t, kNbPacketMax> packet_{};
};

}  // namespace tarnwick
