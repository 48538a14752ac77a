#pragma once
// NB collector firmware upgrade dialog ("nb无线采集器升级"), owned by the liquid-level page and
// opened by its "FOTA" button; it drives an NbUpgrade with the replies the page hands it while
// it is visible. The path box is read-only; Escape hides the dialog like its close box.
#include "dialogs/firmware_dialog.h"

namespace tarnwick {

class NbUpgradeDialog : public FirmwareDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] =
      QT_TRANSLATE_NOOP("tarnwick::FirmwareDialog", "nb无线采集器升级");
  static constexpr UpgradeFormIds kIds{1037, 1038};

  explicit NbUpgradeDialog(CommandSink& sink, QWidget* parent = nullptr);
};

}  // namespace tarnwick
