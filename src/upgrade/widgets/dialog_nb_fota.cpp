#include "upgrade/widgets/dialog_nb_fota.h"

CDialog_nb_Fota::CDialog_nb_Fota(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(false);
  resize(420, 260);
}

void CDialog_nb_Fota::OnReply(std::span<const std::uint8_t> /*message*/, std::uint8_t /*code*/) {}
