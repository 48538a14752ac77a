#include "upgrade/widgets/dialog_fota.h"

#include <QLabel>
#include <QVBoxLayout>

CDialog_Fota::CDialog_Fota(QWidget* parent) : QDialog(parent) {
  setWindowTitle("FOTA System");
  auto* layout = new QVBoxLayout(this);
  state_ = new QLabel(QString::fromUtf8("等待升级..."), this);
  layout->addWidget(state_);
  resize(420, 260);
}

void CDialog_Fota::OnReply(std::span<const std::uint8_t> /*message*/, std::uint8_t code) {
  state_->setText(QString("0x%1").arg(QString::number(code, 16).toUpper().rightJustified(2, '0')));
  emit replyReceived(code);
}
