#pragma once
// The NB area of the liquid-level page ("NB参数配置区:"): the collector's NB-IoT device
// address, the server it reports to, the sensor settings for its NB-IoT side, the NB firmware
// version and the six NB buttons. The page wires the buttons; the area only builds and reads
// its controls.
#include <QGroupBox>
#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnwick {

class IpAddressEdit;

class LevelNbArea : public QGroupBox {
  Q_OBJECT
 public:
  // `server`: the address the IP control shows at start-up.
  explicit LevelNbArea(const std::array<std::uint8_t, 4>& server, QWidget* parent = nullptr);

  // The write encodes the area's controls and "FOTA" opens the NB upgrade; the other buttons
  // send their commands as they are.
  QPushButton* WriteButton() const { return write_; }
  QPushButton* FotaButton() const { return fota_; }

 private:
  QLineEdit* deviceAddress_;
  QComboBox* model_;
  QLineEdit* period_;
  QLineEdit* powerOnTime_;
  QComboBox* speed_;
  QComboBox* parity_;
  IpAddressEdit* server_;
  QLineEdit* remotePort_;
  QLineEdit* command_;
  QPushButton* write_;
  QPushButton* fota_;
};

}  // namespace tarnwick
