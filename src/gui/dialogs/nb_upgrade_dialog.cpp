/*
 * Gives the shared firmware dialog its caption, control ids, width and read-only path box, plus a
 * factory creating the NbUpgrade it drives.
 */
#include "dialogs/nb_upgrade_dialog.h"

#include "upgrade/nb_upgrade.h"

namespace tarnwick {

namespace {
constexpr int kWidthDlu = 316;
}  // namespace

NbUpgradeDialog::NbUpgradeDialog(CommandSink& sink, QWidget* parent)
    : FirmwareDialog(
          sink, {kCaption, kIds, /*pathEditable=*/false, kWidthDlu},
          [](ImageSource& image) { return std::make_unique<NbUpgrade>(image); }, parent) {}

}  // namespace tarnwick
