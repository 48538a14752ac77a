#pragma once
// The LoRa area of the liquid-level page ("LORA参数配置区:"): the radio parameter block, the
// collector's sensor settings for its LoRa side, the firmware version and the five LoRa
// buttons. The page wires the buttons; the area only builds and reads its controls.
#include <QGroupBox>

#include "pages/page_radio_fields.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnwick {

class LevelLoraArea : public QGroupBox {
  Q_OBJECT
 public:
  explicit LevelLoraArea(QWidget* parent = nullptr);

  // The write encodes the area's controls; the other buttons send their commands as they are.
  QPushButton* WriteButton() const { return write_; }

 private:
  RadioFields radio_;  // the device address is the radio block's node address
  QLineEdit* period_;
  QComboBox* model_;
  QLineEdit* command_;
  QLineEdit* powerOnTime_;
  QComboBox* speed_;
  QComboBox* parity_;
  QPushButton* write_;
};

}  // namespace tarnwick
