#pragma once
// Smoke page (page 2, frame type 0xB1): a LoRa area (radio block and collection frequency), an
// NB area (device address, server address and port), one box for whichever version or signal
// strength was asked for last, and the record list of the terminal's reports. The page only
// sends; replies come back through the view, which also opens the serial upgrade dialog when
// the terminal answers "NB FOTA".
#include "pages/page_message.h"
#include "pages/page_radio_fields.h"
#include "pages/sensor_page.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarnwick {

class IpAddressEdit;

class SmokePage : public SensorPage {
  Q_OBJECT
 public:
  explicit SmokePage(CommandSink& sink, QWidget* parent = nullptr);

  // Warnings about refused input; tests replace the box with a hook.
  PageMessage& Message() { return message_; }

  // The writes' handlers; the other buttons send their commands as they are.
  void OnLoraWrite();  // "Write" of the LoRa area
  void OnNbWrite();    // "Write" of the NB area

 private:
  QGroupBox* BuildLoraArea();
  QGroupBox* BuildNbArea();
  void BuildLayout();
  void ConnectButtons();

  RadioFields radio_;
  QComboBox* collectionFrequency_ = nullptr;
  QLineEdit* nbDeviceAddress_ = nullptr;
  IpAddressEdit* nbServer_ = nullptr;
  QLineEdit* nbRemotePort_ = nullptr;
  QLineEdit* versionOrSignal_ = nullptr;
  PageMessage message_;
};

}  // namespace tarnwick
