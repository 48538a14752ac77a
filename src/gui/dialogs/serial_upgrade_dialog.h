#pragma once
// Serial firmware upgrade dialog ("FOTA System"), owned by the view and opened when the smoke
// terminal agrees to an NB firmware upgrade. It renders a SerialUpgrade: the buttons and the
// replies that the framing hands it while it is visible go to the transfer, and each step's
// packet goes out on the port. Enter and Escape are swallowed, so neither closes it.
#include <QDialog>
#include <cstdint>
#include <span>

#include "upgrade/file_image_source.h"
#include "upgrade/serial_upgrade.h"
#include "dialogs/upgrade_form.h"
#include "link/command_sink.h"
#include "dialogs/upgrade_hooks.h"

namespace tarnwick {

class SerialUpgradeDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kCaption[] = "FOTA System";
  static constexpr tarnwick::UpgradeFormIds kIds{1020, 1021};

  // Packets go out through `sink`, which must outlive the dialog.
  explicit SerialUpgradeDialog(CommandSink& sink, QWidget* parent = nullptr);

  // A message that starts with 5E and ends with 0A; code is its byte 8.
  void OnReply(std::span<const std::uint8_t> message, std::uint8_t code);

  // The buttons' handlers.
  void OnOpen();   // "打开"
  void OnStart();  // "APP升级"
  void OnStop();   // "STOP升级"

  // The file-open dialog and the message box; tests replace them.
  tarnwick::UpgradeHooks& Hooks() { return hooks_; }
  const tarnwick::UpgradeForm& Form() const { return form_; }
  const tarnwick::SerialUpgrade& Upgrade() const { return upgrade_; }

 signals:
  void replyReceived(int code);

 private:
  void Carry(const tarnwick::UpgradeStep& step);

  // The image must outlive the transfer that reads it.
  tarnwick::FileImageSource image_;
  tarnwick::SerialUpgrade upgrade_{image_};
  tarnwick::UpgradeForm form_;
  CommandSink& sink_;
  tarnwick::UpgradeHooks hooks_ = tarnwick::DesktopUpgradeHooks();
};

}  // namespace tarnwick
