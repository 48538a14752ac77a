#pragma once
// The one shape of both firmware upgrade dialogs: the shared form (path and "打开", file name and
// size, "APP升级", "STOP升级", progress bar) over a FirmwareUpgrade. The buttons, the replies, the
// ticks and the news of a lost port that its owner hands it go to the transfer; each step's
// packet goes out through the command sink, its message is shown and its log line emitted. The
// two dialogs differ only in caption, layout details and which protocol they drive.
#include <QDialog>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "decode/effects.h"
#include "dialogs/upgrade_form.h"
#include "dialogs/upgrade_hooks.h"
#include "link/command_sink.h"
#include "upgrade/file_image_source.h"
#include "upgrade/firmware_upgrade.h"

namespace tarnwick {

struct FirmwareDialogLayout {
  const char* caption;  // marked for translation under "tarnwick::FirmwareDialog"
  UpgradeFormIds ids;
  bool pathEditable;
  int widthDlu;
};

class FirmwareDialog : public QDialog {
  Q_OBJECT
 public:
  using MakeUpgrade = std::function<std::unique_ptr<FirmwareUpgrade>(ImageSource& image)>;

  // Packets go out through `sink`, which must outlive the dialog.
  FirmwareDialog(CommandSink& sink, const FirmwareDialogLayout& layout,
                 const MakeUpgrade& makeUpgrade, QWidget* parent);
  ~FirmwareDialog() override;

  // A message shaped like the protocol's reply; `code` is the byte that names it.
  void OnReply(std::span<const std::uint8_t> message, std::uint8_t code);
  // The owner's monotonic clock; a reply overdue ends the transfer with a message. Only needed
  // while AwaitingReply().
  void Tick(std::chrono::milliseconds now);
  // The port went away: a running transfer stops and says at which block.
  void OnPortLost();
  // The terminal has agreed to a new upgrade.
  void OnUpgradeModeEntered() { upgrade_->OnUpgradeModeEntered(); }
  [[nodiscard]] bool AwaitingReply() const { return upgrade_->AwaitingReply(); }

  // `[Upgrade] reply_timeout_ms` and `[Upgrade] check_final_result`.
  void SetReplyTimeout(std::chrono::milliseconds limit) { upgrade_->SetReplyTimeout(limit); }
  void SetCheckFinalResult(bool check) { upgrade_->SetCheckFinalResult(check); }

  // The buttons' handlers.
  void OnOpen();   // "打开"
  void OnStart();  // "APP升级"
  void OnStop();   // "STOP升级"

  // The file-open dialog and the message box; tests replace them.
  UpgradeHooks& Hooks() { return hooks_; }
  const UpgradeForm& Form() const { return form_; }
  const FirmwareUpgrade& Upgrade() const { return *upgrade_; }

 signals:
  void replyReceived(int code);
  // `text` as the window shows it, `source` its Chinese (what the journal keeps).
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);
  // A packet went out and its reply is awaited: the owner's ticks must run.
  void replyAwaited();

 private:
  void Carry(UpgradeStep step);

  CommandSink& sink_;
  // The image must outlive the transfer that reads it.
  FileImageSource image_;
  std::unique_ptr<FirmwareUpgrade> upgrade_;
  UpgradeForm form_;
  UpgradeHooks hooks_ = DesktopUpgradeHooks();
};

}  // namespace tarnwick
