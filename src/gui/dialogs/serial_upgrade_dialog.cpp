#include "dialogs/serial_upgrade_dialog.h"

#include "upgrade/serial_upgrade.h"
#include "widgets/key_swallower.h"

namespace tarnwick {

namespace {
constexpr int kWidthDlu = 299;
}  // namespace

SerialUpgradeDialog::SerialUpgradeDialog(CommandSink& sink, QWidget* parent)
    : FirmwareDialog(
          sink, {kCaption, kIds, /*pathEditable=*/true, kWidthDlu},
          [](ImageSource& image) { return std::make_unique<SerialUpgrade>(image); }, parent) {
  // After the controls exist: the swallower watches the widgets present when installed.
  KeySwallower::InstallOn(this);
}

}  // namespace tarnwick
