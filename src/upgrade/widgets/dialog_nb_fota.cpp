/*
 * Runs the NB upgrade dialog as a thin layer over upgrade_. Button presses and replies are passed
 * to upgrade_, which answers with a step, and Carry() redraws the form and carries that step out.
 */
#include "upgrade/widgets/dialog_nb_fota.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kWidthDlu = 316;
}  // namespace

CDialog_nb_Fota::CDialog_nb_Fota(QWidget* parent)
    : QDialog(parent), form_(*this, kIds, /*pathEditable=*/false, kWidthDlu) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(false);
  connect(form_.OpenButton(), &QPushButton::clicked, this, &CDialog_nb_Fota::OnOpen);
  connect(form_.StartButton(), &QPushButton::clicked, this, &CDialog_nb_Fota::OnStart);
  connect(form_.StopButton(), &QPushButton::clicked, this, &CDialog_nb_Fota::OnStop);
  form_.Show(tarnwick::FormStateOf(upgrade_));
}

void CDialog_nb_Fota::OnReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  Carry(upgrade_.OnReply(code, message));
}

void CDialog_nb_Fota::OnOpen() {
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  // No chooser installed, or no file chosen: the earlier path and state stay.
  if (path.isEmpty()) return;
  const tarnwick::UpgradeStep step = upgrade_.ChooseFile(tarnwick::ToNativePath(path));
  form_.Path()->setText(path);
  Carry(step);
}

void CDialog_nb_Fota::OnStart() {
  // The path box is not editable, so this is the path OnOpen() put there.
  Carry(upgrade_.Start(tarnwick::ToNativePath(form_.Path()->text())));
}

void CDialog_nb_Fota::OnStop() {
  Carry(upgrade_.Stop());
}

void CDialog_nb_Fota::Carry(const tarnwick::UpgradeStep& step) {
  // Drawn first, so the form already shows the new state while the step is carried out.
  form_.Show(tarnwick::FormStateOf(upgrade_));
  tarnwick::CarryOut(this, step, hooks_);
}
