#include "dialogs/nb_upgrade_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace tarnwick {

namespace {
constexpr int kWidthDlu = 316;
}  // namespace

NbUpgradeDialog::NbUpgradeDialog(CommandSink& sink, QWidget* parent)
    : QDialog(parent), sink_(sink), form_(*this, kIds, /*pathEditable=*/false, kWidthDlu) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(false);
  connect(form_.OpenButton(), &QPushButton::clicked, this, &NbUpgradeDialog::OnOpen);
  connect(form_.StartButton(), &QPushButton::clicked, this, &NbUpgradeDialog::OnStart);
  connect(form_.StopButton(), &QPushButton::clicked, this, &NbUpgradeDialog::OnStop);
  form_.Show(tarnwick::FormStateOf(upgrade_));
}

void NbUpgradeDialog::OnReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  Carry(upgrade_.OnReply(code, message));
}

void NbUpgradeDialog::OnOpen() {
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  if (path.isEmpty()) return;
  const tarnwick::UpgradeStep step = upgrade_.ChooseFile(tarnwick::ToNativePath(path));
  form_.Path()->setText(path);
  Carry(step);
}

void NbUpgradeDialog::OnStart() {
  Carry(upgrade_.Start(tarnwick::ToNativePath(form_.Path()->text())));
}

void NbUpgradeDialog::OnStop() {
  Carry(upgrade_.Stop());
}

void NbUpgradeDialog::Carry(const tarnwick::UpgradeStep& step) {
  form_.Show(tarnwick::FormStateOf(upgrade_));
  tarnwick::CarryOut(this, sink_, step, hooks_);
}

}  // namespace tarnwick
