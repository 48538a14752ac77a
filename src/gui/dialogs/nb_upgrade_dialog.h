#pragma once
// NB collector firmware upgrade dialog ("nb无线采集器升级"), owned by the liquid-level page and
// opened by its "FOTA" button. It renders an NbUpgrade: the buttons and the replies that the
// page hands it while it is visible go to the transfer, and each step's packet goes out on the
// port. The path box is read-only; Escape hides the dialog like its close box.
#include <QDialog>
#include <cstdint>
#include <span>

#include "upgrade/file_image_source.h"
#include "upgrade/nb_upgrade.h"
#include "dialogs/upgrade_form.h"
#include "link/command_sink.h"
#include "dialogs/upgrade_hooks.h"

namespace tarnwick {

class NbUpgradeDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] = "nb无线采集器升级";
  static constexpr tarnwick::UpgradeFormIds kIds{1037, 1038};

  // Packets go out through `sink`, which must outlive the dialog.
  explicit NbUpgradeDialog(CommandSink& sink, QWidget* parent = nullptr);

  // A message that starts with FA and ends with 0D; code is its byte 2 (the reply kind).
  void OnReply(std::span<const std::uint8_t> message, std::uint8_t code);

  // The buttons' handlers.
  void OnOpen();   // "打开"
  void OnStart();  // "APP升级"
  void OnStop();   // "STOP升级"

  // The file-open dialog and the message box; tests replace them.
  tarnwick::UpgradeHooks& Hooks() { return hooks_; }
  const tarnwick::UpgradeForm& Form() const { return form_; }
  const tarnwick::NbUpgrade& Upgrade() const { return upgrade_; }

 private:
  void Carry(const tarnwick::UpgradeStep& step);

  // The image must outlive the transfer that reads it.
  tarnwick::FileImageSource image_;
  tarnwick::NbUpgrade upgrade_{image_};
  tarnwick::UpgradeForm form_;
  CommandSink& sink_;
  tarnwick::UpgradeHooks hooks_ = tarnwick::DesktopUpgradeHooks();
};

}  // namespace tarnwick
