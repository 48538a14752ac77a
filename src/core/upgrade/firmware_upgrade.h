#pragma once
// What both firmware transfers share, and the one interface a dialog (or a command-line
// program) drives either of them through: the chosen image, its labels and progress, "STOP升级",
// and the phase. The protocols differ only in how they start and how they answer a reply.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "upgrade/image_source.h"
#include "upgrade/image_transfer.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

class FirmwareUpgrade {
 public:
  virtual ~FirmwareUpgrade() = default;
  FirmwareUpgrade(const FirmwareUpgrade&) = delete;
  FirmwareUpgrade& operator=(const FirmwareUpgrade&) = delete;

  // "打开" confirmed with `path`.
  [[nodiscard]] UpgradeStep ChooseFile(std::string_view path);
  // "APP升级" with the current text of the path box; starts again at the first block.
  [[nodiscard]] virtual UpgradeStep Start(std::string_view pathText) = 0;
  // "STOP升级": closes the image and resets the bar; sends nothing.
  [[nodiscard]] UpgradeStep Stop();
  // A received message shaped like this protocol's reply; `code` is the byte that names it.
  [[nodiscard]] virtual UpgradeStep OnReply(std::uint8_t code,
                                            std::span<const std::uint8_t> message) = 0;

  [[nodiscard]] UpgradePhase Phase() const { return phase_; }
  [[nodiscard]] bool FileOpen() const { return transfer_.FileOpen(); }
  [[nodiscard]] std::uint32_t RunningSum() const { return transfer_.RunningSum(); }
  [[nodiscard]] const std::string& ChosenPath() const { return transfer_.ChosenPath(); }
  [[nodiscard]] const std::string& FileNameLabel() const { return transfer_.FileNameLabel(); }
  [[nodiscard]] const std::string& SizeLabel() const { return transfer_.SizeLabel(); }
  [[nodiscard]] int ProgressMaximum() const { return transfer_.ProgressMaximum(); }
  [[nodiscard]] int ProgressPosition() const { return transfer_.ProgressPosition(); }

 protected:
  // `image` must outlive the upgrade.
  explicit FirmwareUpgrade(ImageSource& image) : transfer_(image) {}

  // What "APP升级" does the same way in both protocols, in two halves. Restart reopens the image
  // at its first byte; ReadFirstBlock then reads the first block into `dest`. Each returns true
  // to go on; false leaves in `stop` the step to return (a refused path, an unreadable or empty
  // image). After ReadFirstBlock, `count` bytes are ready to go out as the first data packet.
  [[nodiscard]] bool Restart(std::string_view pathText, UpgradeStep& stop);
  [[nodiscard]] bool ReadFirstBlock(std::span<std::uint8_t, kImageBlockSize> dest,
                                    std::size_t& count, UpgradeStep& stop);

  ImageTransfer transfer_;
  UpgradePhase phase_ = UpgradePhase::Idle;
};

}  // namespace tarnwick
