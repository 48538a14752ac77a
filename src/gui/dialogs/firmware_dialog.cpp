#include "dialogs/firmware_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "upgrade/upgrade_texts.h"
#include "widgets/core_text.h"
#include "widgets/log_text.h"

namespace tarnwick {

FirmwareDialog::FirmwareDialog(CommandSink& sink, const FirmwareDialogLayout& layout,
                               const MakeUpgrade& makeUpgrade, QWidget* parent)
    : QDialog(parent),
      sink_(sink),
      upgrade_(makeUpgrade(image_)),
      form_(*this, layout.ids, layout.pathEditable, layout.widthDlu) {
  setWindowTitle(tr(layout.caption));
  setModal(false);
  connect(form_.OpenButton(), &QPushButton::clicked, this, &FirmwareDialog::OnOpen);
  connect(form_.StartButton(), &QPushButton::clicked, this, &FirmwareDialog::OnStart);
  connect(form_.StopButton(), &QPushButton::clicked, this, &FirmwareDialog::OnStop);
  form_.Show(FormStateOf(*upgrade_));
}

FirmwareDialog::~FirmwareDialog() = default;

void FirmwareDialog::OnReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  Carry(upgrade_->OnReply(code, message));
  emit replyReceived(code);
}

void FirmwareDialog::Tick(std::chrono::milliseconds now) {
  UpgradeStep step = upgrade_->OnTick(now);
  if (!step.message.empty() || !step.log.empty()) Carry(std::move(step));
}

void FirmwareDialog::OnPortLost() {
  Carry(upgrade_->OnPortLost());
}

void FirmwareDialog::OnOpen() {
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  if (path.isEmpty()) return;
  UpgradeStep step = upgrade_->ChooseFile(ToNativePath(path));
  form_.Path()->setText(path);
  Carry(std::move(step));
}

void FirmwareDialog::OnStart() {
  // Without a port the first block would go nowhere and the transfer would wait in vain.
  if (!sink_.IsOpen()) {
    Carry({{}, {{kPortClosedText}, true}, {}});
    return;
  }
  // The box may have been edited by hand: the transfer sends the file it names now.
  Carry(upgrade_->Start(ToNativePath(form_.Path()->text())));
}

void FirmwareDialog::OnStop() {
  Carry(upgrade_->Stop());
}

void FirmwareDialog::Carry(UpgradeStep step) {
  if (!step.packet.empty()) {
    // A packet that cannot go out gets no reply: the transfer ends here, as for a lost port.
    if (!sink_.IsOpen() || sink_.Write(step.packet) != SerialStatus::Ok) {
      step = upgrade_->OnPortLost();
    } else {
      emit replyAwaited();
    }
  }
  form_.Show(FormStateOf(*upgrade_));
  if (!step.log.empty()) {
    const LogText line = LogText::FromCore(step.log);
    emit logLine(step.message.error ? LogSeverity::Error : LogSeverity::Normal, line.shown,
                 line.source);
  }
  if (step.message.empty()) return;
  // A stop noticed while the window was hidden (watchdog, lost port) needs its form beside it.
  if (!isVisible()) {
    showNormal();
    raise();
  }
  if (hooks_.showMessage) hooks_.showMessage(this, step.message);
}

}  // namespace tarnwick
