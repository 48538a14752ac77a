#pragma once
// Vibration terminal page (page 5, frame type 0xB5): the radio parameter block, collection
// time, temperature and X/Y/Z alarm thresholds, the alarm switch and the version, with write,
// read, version, reset and the two test commands. It has no record list: the terminal sends
// no reports that the tool shows.
#include "pages/page_message.h"
#include "pages/page_radio_fields.h"
#include "pages/sensor_page.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnwick {

class VibrationPage : public SensorPage {
  Q_OBJECT
 public:
  explicit VibrationPage(CommandSink& sink, QWidget* parent = nullptr);

  // Where the refusals of a write are shown; tests install a hook.
  PageMessage& Messages() { return messages_; }

 private:
  QWidget* BuildConfigArea();
  void ConnectButtons();
  void OnWrite();

  RadioFields radio_;
  QLineEdit* collectionTime_;
  QLineEdit* temperatureAlarm_;
  QLineEdit* xAlarm_;
  QLineEdit* yAlarm_;
  QLineEdit* zAlarm_;
  QRadioButton* alarmOn_;
  QRadioButton* alarmOff_;
  QLineEdit* version_;
  QPushButton* write_ = nullptr;
  PageMessage messages_;
};

}  // namespace tarnwick
