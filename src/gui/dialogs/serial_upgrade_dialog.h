#pragma once
// Serial firmware upgrade dialog ("FOTA System"), owned by the view and opened when the smoke
// terminal agrees to an NB firmware upgrade; it drives a SerialUpgrade. Its path box can be
// edited by hand. Enter and Escape are swallowed, so neither closes it.
#include "dialogs/firmware_dialog.h"

namespace tarnwick {

class SerialUpgradeDialog : public FirmwareDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] = "FOTA System";
  static constexpr UpgradeFormIds kIds{1020, 1021};

  explicit SerialUpgradeDialog(CommandSink& sink, QWidget* parent = nullptr);
};

}  // namespace tarnwick
