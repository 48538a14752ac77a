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

#include "upgrade/image_source.h"
#include "upgrade/image_transfer.h"
#include "upgrade/nb_packets.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

class NbUpgrade {
 public:
  // `image` must outlive the upgrade.
  explicit NbUpgrade(ImageSource& image) : transfer_(image) {}
  NbUpgrade(const NbUpgrade&) = delete;
  NbUpgrade& operator=(const NbUpgrade&) = delete;

  // "打开" confirmed with `path`.
  [[nodiscard]] UpgradeStep ChooseFile(std::string_view path);
  // "APP升级" with the text of the (read-only) path box; starts again at the first block.
  [[nodiscard]] UpgradeStep Start(std::string_view pathText);
  // "STOP升级": closes the image and resets the bar; sends nothing.
  [[nodiscard]] UpgradeStep Stop();
  // A received message starting with FA and ending with 0D; `kind` is its byte 2.
  [[nodiscard]] UpgradeStep OnReply(std::uint8_t kind, std::span<const std::uint8_t> message);

  [[nodiscard]] UpgradePhase Phase() const { return phase_; }
  [[nodiscard]] bool FileOpen() const { return transfer_.FileOpen(); }
  [[nodiscard]] std::uint32_t RunningSum() const { return transfer_.RunningSum(); }
  [[nodiscard]] const std::string& ChosenPath() const { return transfer_.ChosenPath(); }
  [[nodiscard]] const std::string& FileNameLabel() const { return transfer_.FileNameLabel(); }
  [[nodiscard]] const std::string& SizeLabel() const { return transfer_.SizeLabel(); }
  [[nodiscard]] int ProgressMaximum() const { return transfer_.ProgressMaximum(); }
  [[nodiscard]] int ProgressPosition() const { return transfer_.ProgressPosition(); }

 private:
  [[nodiscard]] UpgradeStep OnAck(bool endPacket);
  [[nodiscard]] UpgradeStep Finish(UpgradePhase phase, std::string_view text,
                                   MessageButtons buttons);

  ImageTransfer transfer_;
  UpgradePhase phase_ = UpgradePhase::Idle;
  std::uint8_t marker_ = kNbFirstMarker;
  std::array<std::uint8_t, kNbPacketMax> packet_{};
};

}  // namespace tarnwick
