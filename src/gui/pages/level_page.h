#pragma once
// Liquid-level collector page (page 4, frame type 0xB3): a LoRa area, an NB area and the
// record list of the collector's level reports. It owns the NB upgrade dialog, which its
// "FOTA" button opens.
#include <QPointer>
#include <cstdint>
#include <span>

#include "dialogs/nb_upgrade_dialog.h"
#include "pages/app_settings.h"
#include "pages/page_message.h"
#include "pages/sensor_page.h"

namespace tarnwick {

class LevelLoraArea;
class LevelNbArea;

class LevelPage : public SensorPage {
  Q_OBJECT
 public:
  explicit LevelPage(CommandSink& sink, QWidget* parent = nullptr);
  ~LevelPage() override;

  // Where the refusals of a write are shown; tests install a hook.
  PageMessage& Messages() { return messages_; }

  // nullptr until "FOTA" has been pressed once.
  NbUpgradeDialog* UpgradeDialog() const { return nbFota_; }

  // The NB upgrade's reply limit and result check, for the dialog now and when it is made.
  void ApplySettings(const AppSettings& settings) override;
  FirmwareDialog* OwnUpgrade() const override;

  bool NbUpgradeVisible() const;

 private:
  void ConnectButtons();
  void OnLoraWrite();
  void OnNbWrite();
  void OnFota();

  LevelLoraArea* lora_;
  LevelNbArea* nb_;
  PageMessage messages_;
  QPointer<NbUpgradeDialog> nbFota_;
  AppSettings upgradeSettings_;
};

}  // namespace tarnwick
