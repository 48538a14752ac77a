// The liquid-level page's buttons. Each sends one command of frame type 0xB3. Every NB-area
// command also empties the LoRa area's firmware version box (1013); only the NB "读版本"
// empties the NB box (1027).
#include <QPushButton>

#include "pages/control_ids.h"
#include "pages/level_lora_area.h"
#include "pages/level_nb_area.h"
#include "pages/level_page.h"
#include "pages/page_grid.h"
#include "protocol/frame_types.h"
#include "protocol/level_payload.h"

namespace tarnwick {

namespace {
namespace id = level_ids;
namespace code = frame_code;
}  // namespace

void LevelPage::ConnectButtons() {
  struct Plain {
    QPushButton* button;
    std::uint8_t code;
    int emptyBefore;
    int emptyAfter;
  };
  const Plain plain[] = {
      {lora_->ReadVersionButton(), code::kReadVersion, 0, id::kVersion},
      {lora_->ReadButton(), code::kReadConfig, 0, 0},
      {lora_->ResetButton(), code::kReboot, 0, 0},
      {nb_->ReadVersionButton(), code::kNbReadVersion, id::kNbVersion, id::kVersion},
      {nb_->ReadButton(), code::kNbReadConfig, 0, id::kVersion},
      {nb_->ResetButton(), code::kNbReboot, 0, id::kVersion},
      {nb_->EnterUpgradeButton(), code::kNbUpgrade, 0, id::kVersion},
  };
  for (const Plain& p : plain) {
    connect(p.button, &QPushButton::clicked, this,
            [this, p] { Run(p.code, std::nullopt, p.emptyBefore, p.emptyAfter); });
  }
  connect(lora_->WriteButton(), &QPushButton::clicked, this, &LevelPage::OnLoraWrite);
  connect(lora_->EnterUpgradeButton(), &QPushButton::clicked, this, [this] {
    Run(code::kEnterUpgrade, std::span<const std::uint8_t>(guards_.upgrade), 0, 0);
  });
  connect(nb_->WriteButton(), &QPushButton::clicked, this, &LevelPage::OnNbWrite);
  connect(nb_->FotaButton(), &QPushButton::clicked, this, &LevelPage::OnFota);
}

void LevelPage::Run(std::uint8_t frameCode, std::optional<std::span<const std::uint8_t>> payload,
                    int emptyBefore, int emptyAfter) {
  if (emptyBefore) SetControlText(emptyBefore, {});
  SendCommand(frame_type::kLevel, frameCode, payload);
  if (emptyAfter) SetControlText(emptyAfter, {});
  emit statusText(QString::fromLatin1(kCommandPending));
}

void LevelPage::OnLoraWrite() {
  const auto payload = EncodeLevelLoraWrite(lora_->Read());
  if (Refused(*this, messages_, payload)) return;
  Run(code::kWriteConfig, std::span<const std::uint8_t>(*ValueOf(payload)), 0, 0);
}

void LevelPage::OnNbWrite() {
  const auto payload = EncodeLevelNbWrite(nb_->Read());
  if (Refused(*this, messages_, payload)) return;
  Run(code::kNbWriteConfig, std::span<const std::uint8_t>(*ValueOf(payload)), 0, id::kVersion);
}

}  // namespace tarnwick
