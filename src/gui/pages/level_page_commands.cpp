// The liquid-level page's buttons. The writes encode their area first and "FOTA" opens the NB
// upgrade; every other button sends its command as the kind's command table says.
#include <QPushButton>

#include "pages/level_lora_area.h"
#include "pages/level_nb_area.h"
#include "pages/level_page.h"
#include "pages/page_grid.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"

namespace tarnwick {

void LevelPage::ConnectButtons() {
  ConnectCommands();
  connect(lora_->WriteButton(), &QPushButton::clicked, this, &LevelPage::OnLoraWrite);
  connect(nb_->WriteButton(), &QPushButton::clicked, this, &LevelPage::OnNbWrite);
  connect(nb_->FotaButton(), &QPushButton::clicked, this, &LevelPage::OnFota);
}

void LevelPage::OnLoraWrite() {
  const auto payload = EncodeWrite(RadioSide::Lora);
  if (Refused(*this, messages_, payload)) return;
  RunCommand(Command(CommandOp::Write), std::span<const std::uint8_t>(*ValueOf(payload)));
}

void LevelPage::OnNbWrite() {
  const auto payload = EncodeWrite(RadioSide::Nb);
  if (Refused(*this, messages_, payload)) return;
  RunCommand(Command(CommandOp::Write, RadioSide::Nb),
             std::span<const std::uint8_t>(*ValueOf(payload)));
}

}  // namespace tarnwick
