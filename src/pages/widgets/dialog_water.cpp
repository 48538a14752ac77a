#include "pages/widgets/dialog_water.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "pages/widgets/page_settings.h"
#include "pages/widgets/record_list.h"
#include "pages/widgets/record_list_columns.h"
#include "pages/widgets/water_lora_area.h"
#include "pages/widgets/water_nb_area.h"

namespace {
// Below the two areas the record list keeps at least this height; on a shorter screen the
// page scrolls instead of squeezing it away.
constexpr int kMinListHeight = 150;
}  // namespace

CDialog_Water::CDialog_Water(QWidget* parent)
    : SensorPage(tarnwick::Page::Level, parent), guards_(tarnwick::LoadGuardValues()) {
  auto* content = new QWidget;
  lora_ = new tarnwick::WaterLoraArea(content);
  nb_ = new tarnwick::WaterNbArea(tarnwick::LoadServerAddress(tarnwick::kLevelServerKey), content);
  tarnwick::RecordList* records =
      CreateRecordList(tarnwick::record_columns::kLevel, tarnwick::record_columns::kLevelAlignment);
  records->setMinimumHeight(kMinListHeight);

  auto* column = new QVBoxLayout(content);
  column->addWidget(lora_);
  column->addWidget(nb_);
  column->addWidget(records, 1);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  ConnectButtons();
}

CDialog_Water::~CDialog_Water() {
  // The dialog is a window of its own (parented to the main window, as its owner), but it
  // belongs to this page and goes with it.
  delete nbFota_.data();
}

bool CDialog_Water::NbUpgradeVisible() const {
  return nbFota_ && nbFota_->isVisible();
}

void CDialog_Water::OnNbUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code) {
  if (nbFota_) nbFota_->OnReply(message, code);
}

void CDialog_Water::OnFota() {
  if (!nbFota_) {
    // Owned by the main window like any popup of the tool, so it stays on top of it; a page
    // shown on its own (no main window) leaves it a window of its own.
    QWidget* top = window();
    nbFota_ = new CDialog_nb_Fota(top != this ? top : nullptr);
    nbFota_->showNormal();
  } else {
    // A later press shows the same window again, in whatever state it was left.
    nbFota_->show();
  }
  nbFota_->raise();
  nbFota_->activateWindow();
}
