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

bool FirmwareUpgrade::Restart(std::string_view pathText, UpgradeStep& refusal) {
  if (UserMessage message = transfer_.Restart(pathText); !message.empty()) {
    if (!transfer_.FileOpen()) phase_ = UpgradePhase::Idle;
    refusal = {{}, std::move(message)};
    return false;
  }
  phase_ = UpgradePhase::Ready;
  return true;
}

}  // namespace tarnwick
