#include "pages/level_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "pages/level_lora_area.h"
#include "pages/level_nb_area.h"
#include "pages/page_settings.h"
#include "widgets/record_list.h"

namespace tarnwick {

namespace {
// Below the two areas the record list keeps at least this height; on a shorter screen the
// page scrolls instead of squeezing it away.
constexpr int kMinListHeight = 150;
}  // namespace

LevelPage::LevelPage(CommandSink& sink, QWidget* parent) : SensorPage(Page::Level, sink, parent) {
  auto* content = new QWidget;
  lora_ = new LevelLoraArea(content);
  nb_ = new LevelNbArea(LoadServerAddress(kLevelServerKey), content);
  RecordList* records = CreateRecordList(TerminalKind::Level);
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
  AddProfileActions(TerminalKind::Level);
}

LevelPage::~LevelPage() {
  // The dialog is a window of its own (parented to the main window, as its owner), but it
  // belongs to this page and goes with it.
  delete nbFota_.data();
}

bool LevelPage::NbUpgradeVisible() const {
  return nbFota_ && nbFota_->isVisible();
}

FirmwareDialog* LevelPage::OwnUpgrade() const {
  return nbFota_;
}

void LevelPage::ApplySettings(const AppSettings& settings) {
  upgradeSettings_ = settings;
  if (nbFota_) ApplyUpgradeSettings(*nbFota_, settings);
}

void LevelPage::OnFota() {
  if (!nbFota_) {
    // Owned by the main window like any popup of the tool, so it stays on top of it; a page
    // shown on its own (no main window) leaves it a window of its own.
    QWidget* top = window();
    nbFota_ = new NbUpgradeDialog(Sink(), top != this ? top : nullptr);
    connect(nbFota_, &FirmwareDialog::logLine, this, &SensorPage::logLine);
    connect(nbFota_, &FirmwareDialog::replyAwaited, this, &SensorPage::upgradeReplyAwaited);
    ApplySettings(upgradeSettings_);
    nbFota_->showNormal();
  } else {
    // A later press shows the same window again, in whatever state it was left.
    nbFota_->show();
  }
  nbFota_->raise();
  nbFota_->activateWindow();
}

}  // namespace tarnwick
