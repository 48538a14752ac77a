#include "dialogs/serial_upgrade_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "widgets/key_swallower.h"

namespace tarnwick {

namespace {
constexpr int kWidthDlu = 299;
}  // namespace

SerialUpgradeDialog::SerialUpgradeDialog(CommandSink& sink, QWidget* parent)
    : QDialog(parent), sink_(sink), form_(*this, kIds, /*pathEditable=*/true, kWidthDlu) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(false);
  connect(form_.OpenButton(), &QPushButton::clicked, this, &SerialUpgradeDialog::OnOpen);
  connect(form_.StartButton(), &QPushButton::clicked, this, &SerialUpgradeDialog::OnStart);
  connect(form_.StopButton(), &QPushButton::clicked, this, &SerialUpgradeDialog::OnStop);
  // After the controls exist: the swallower watches the widgets present when installed.
  tarnwick::KeySwallower::InstallOn(this);
  form_.Show(tarnwick::FormStateOf(upgrade_));
}

void SerialUpgradeDialog::OnReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  Carry(upgrade_.OnReply(code, message));
  emit replyReceived(code);
}

void SerialUpgradeDialog::OnOpen() {
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  if (path.isEmpty()) return;
  const tarnwick::UpgradeStep step = upgrade_.ChooseFile(tarnwick::ToNativePath(path));
  form_.Path()->setText(path);
  Carry(step);
}

void SerialUpgradeDialog::OnStart() {
  // The box may have been edited by hand: the transfer sends the file it names now.
  Carry(upgrade_.Start(tarnwick::ToNativePath(form_.Path()->text())));
}

void SerialUpgradeDialog::OnStop() {
  Carry(upgrade_.Stop());
}

void SerialUpgradeDialog::Carry(const tarnwick::UpgradeStep& step) {
  form_.Show(tarnwick::FormStateOf(upgrade_));
  tarnwick::CarryOut(this, sink_, step, hooks_);
}

}  // namespace tarnwick
