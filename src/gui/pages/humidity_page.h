#pragma once
// Temperature/humidity page (page 1, frame type 0xB0): the radio block with "加1", the
// collection time and the two alarm thresholds, the firmware version, the terminal's tests,
// and the record list of its reports. The page only sends; replies come back through the view.
#include <cstdint>
#include <optional>
#include <span>

#include "pages/page_message.h"
#include "pages/page_radio_fields.h"
#include "pages/sensor_page.h"
#include "protocol/guard_values.h"
#include "protocol/humidity_payload.h"

class QCheckBox;
class QLineEdit;

namespace tarnwick {

class HumidityPage : public SensorPage {
  Q_OBJECT
 public:
  explicit HumidityPage(CommandSink& sink, QWidget* parent = nullptr);

  // Warnings about refused input; tests replace the box with a hook.
  PageMessage& Message() { return message_; }
  // Read once from the program's settings when the page is built.
  const GuardValues& Guards() const { return guards_; }

  // What the controls hold, as the write payload's encoder takes it.
  HumidityControls ReadControls() const;

  // The buttons' handlers.
  void OnWrite();            // "Write"
  void OnRead();             // "Read"
  void OnExcel();            // "Excel": sends nothing, asks for the export
  void OnReadVersion();      // "读版本"
  void OnReboot();           // "重启设备"
  void OnEnterUpgrade();     // "进入升级": its button is never enabled
  void OnPowerTest();        // "测试功率"
  void OnTemperatureTest();  // "测试温度"

 signals:
  // "Excel" was pressed: export the record list to a workbook (sheet "Sheet1") and tell the
  // user the outcome. Whoever does the export connects here.
  void excelRequested();

 private:
  void BuildLayout();
  void ConnectButtons();
  // Sends the command while the port is open, then shows "....".
  void Request(std::uint8_t code, std::optional<std::span<const std::uint8_t>> payload = {});

  RadioFields radio_;
  QCheckBox* addOne_ = nullptr;
  QLineEdit* collectionTime_ = nullptr;
  QLineEdit* temperatureAlarm_ = nullptr;
  QLineEdit* humidityAlarm_ = nullptr;
  QLineEdit* version_ = nullptr;
  PageMessage message_;
  GuardValues guards_;
};

}  // namespace tarnwick
