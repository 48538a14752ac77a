#include "upgrade/firmware_upgrade.h"

#include "upgrade/upgrade_texts.h"

namespace tarnwick {

UpgradeStep FirmwareUpgrade::ChooseFile(std::string_view path) {
  UserMessage message = transfer_.Choose(path);
  phase_ = transfer_.FileOpen() ? UpgradePhase::Ready : UpgradePhase::Idle;
  return {{}, std::move(message)};
}

UpgradeStep FirmwareUpgrade::Stop() {
  transfer_.Close();
  transfer_.SetProgress(0);
  phase_ = UpgradePhase::Idle;
  return {{}, {std::string(kStopSucceededText), MessageButtons::Ok, false}};
}

bool FirmwareUpgrade::Restart(std::string_view pathText, UpgradeStep& stop) {
  if (UserMessage message = transfer_.Restart(pathText); !message.empty()) {
    if (!transfer_.FileOpen()) phase_ = UpgradePhase::Idle;
    stop = {{}, std::move(message)};
    return false;
  }
  phase_ = UpgradePhase::Ready;
  return true;
}

bool FirmwareUpgrade::ReadFirstBlock(std::span<std::uint8_t, kImageBlockSize> dest,
                                     std::size_t& count, UpgradeStep& stop) {
  stop = {};
  BlockRead block = transfer_.ReadNextBlock(dest);
  if (block.status == BlockStatus::Failed) {
    phase_ = UpgradePhase::Failed;
    stop.message = std::move(block.message);
    return false;
  }
  // An empty image sends nothing and leaves the bar alone.
  if (block.status != BlockStatus::Data) return false;
  phase_ = UpgradePhase::Sending;
  transfer_.SetProgress(1);
  count = block.count;
  return true;
}

}  // namespace tarnwick
