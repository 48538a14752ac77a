#include "dialogs/firmware_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace tarnwick {

FirmwareDialog::FirmwareDialog(CommandSink& sink, const FirmwareDialogLayout& layout,
                               const MakeUpgrade& makeUpgrade, QWidget* parent)
    : QDialog(parent),
      sink_(sink),
      upgrade_(makeUpgrade(image_)),
      form_(*this, layout.ids, layout.pathEditable, layout.widthDlu) {
  setWindowTitle(QString::fromUtf8(layout.caption));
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

void FirmwareDialog::OnOpen() {
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  if (path.isEmpty()) return;
  const UpgradeStep step = upgrade_->ChooseFile(ToNativePath(path));
  form_.Path()->setText(path);
  Carry(step);
}

void FirmwareDialog::OnStart() {
  // The box may have been edited by hand: the transfer sends the file it names now.
  Carry(upgrade_->Start(ToNativePath(form_.Path()->text())));
}

void FirmwareDialog::OnStop() {
  Carry(upgrade_->Stop());
}

void FirmwareDialog::Carry(const UpgradeStep& step) {
  form_.Show(FormStateOf(*upgrade_));
  CarryOut(this, sink_, step, hooks_);
}

}  // namespace tarnwick
