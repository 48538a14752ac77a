#pragma once
// Angle page (page 3, frame type 0xB2): the radio block without a power control (the terminal
// always sends at "Level7"), the angle deviation that raises an alarm, the firmware version and
// the record list of the terminal's reports. The page only sends; replies come back through
// the view.
#include "pages/page_message.h"
#include "pages/page_radio_fields.h"
#include "pages/sensor_page.h"

class QLineEdit;

namespace tarnwick {

class AnglePage : public SensorPage {
  Q_OBJECT
 public:
  explicit AnglePage(CommandSink& sink, QWidget* parent = nullptr);

  // Warnings about refused input; tests replace the box with a hook.
  PageMessage& Message() { return message_; }

  // "Write"; "Read" and "读版本" send their commands as they are.
  void OnWrite();

 private:
  void BuildLayout();

  RadioFields radio_;
  QLineEdit* deviation_ = nullptr;
  QLineEdit* version_ = nullptr;
  PageMessage message_;
};

}  // namespace tarnwick
