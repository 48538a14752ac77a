#include "upgrade/widgets/dialog_fota.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/key_swallower.h"

namespace {
constexpr int kWidthDlu = 299;
}  // namespace

CDialog_Fota::CDialog_Fota(QWidget* parent)
    : QDialog(parent), form_(*this, kIds, /*pathEditable=*/true, kWidthDlu) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(false);
  connect(form_.OpenButton(), &QPushButton::clicked, this, &CDialog_Fota::OnOpen);
  connect(form_.StartButton(), &QPushButton::clicked, this, &CDialog_Fota::OnStart);
  connect(form_.StopButton(), &QPushButton::clicked, this, &CDialog_Fota::OnStop);
  // After the controls exist: the swallower watches the widgets present when installed.
  tarnwick::KeySwallower::InstallOn(this);
  form_.Show(tarnwick::FormStateOf(upgrade_));
}

void CDialog_Fota::OnReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  Carry(upgrade_.OnReply(code, message));
  emit replyReceived(code);
}

void CDialog_Fota::OnOpen() {
  const QString path = hooks_.chooseImage ? hooks_.chooseImage(this) : QString();
  if (path.isEmpty()) return;
  const tarnwick::UpgradeStep step = upgrade_.ChooseFile(tarnwick::ToNativePath(path));
  form_.Path()->setText(path);
  Carry(step);
}

void CDialog_Fota::OnStart() {
  // The box may have been edited by hand: the transfer sends the file it names now.
  Carry(upgrade_.Start(tarnwick::ToNativePath(form_.Path()->text())));
}

void CDialog_Fota::OnStop() {
  Carry(upgrade_.Stop());
}

void CDialog_Fota::Carry(const tarnwick::UpgradeStep& step) {
  form_.Show(tarnwick::FormStateOf(upgrade_));
  tarnwick::CarryOut(this, step, hooks_);
}
