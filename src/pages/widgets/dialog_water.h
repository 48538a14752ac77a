#pragma once
// Liquid-level collector page (page 4, frame type 0xB3): a LoRa area, an NB area and the
// record list of the collector's level reports. It owns the NB upgrade dialog, which its
// "FOTA" button opens.
#include <QPointer>
#include <cstdint>
#include <optional>
#include <span>

#include "pages/guard_values.h"
#include "pages/widgets/page_message.h"
#include "pages/widgets/sensor_page.h"
#include "upgrade/widgets/dialog_nb_fota.h"

namespace tarnwick {
class WaterLoraArea;
class WaterNbArea;
}  // namespace tarnwick

class CDialog_Water : public tarnwick::SensorPage {
  Q_OBJECT
 public:
  explicit CDialog_Water(QWidget* parent = nullptr);
  ~CDialog_Water() override;

  // Where the refusals of a write are shown; tests install a hook.
  tarnwick::PageMessage& Messages() { return messages_; }

  // nullptr until "FOTA" has been pressed once.
  CDialog_nb_Fota* NbUpgradeDialog() const { return nbFota_; }

  bool NbUpgradeVisible() const override;
  void OnNbUpgradeReply(std::span<const std::uint8_t> message, std::uint8_t code) override;

 private:
  // One button's command: empty `emptyBefore`, send (while the port is open), empty
  // `emptyAfter` (0: none), then "...." in the status pane.
  void Run(std::uint8_t code, std::optional<std::span<const std::uint8_t>> payload, int emptyBefore,
           int emptyAfter);
  void ConnectButtons();
  void OnLoraWrite();
  void OnNbWrite();
  void OnFota();

  tarnwick::WaterLoraArea* lora_;
  tarnwick::WaterNbArea* nb_;
  tarnwick::GuardValues guards_;
  tarnwick::PageMessage messages_;
  QPointer<CDialog_nb_Fota> nbFota_;
};
