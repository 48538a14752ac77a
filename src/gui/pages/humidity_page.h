#pragma once
// Temperature/humidity page (page 1, frame type 0xB0): the radio block with "加1", the
// collection time and the two alarm thresholds, the firmware version, the terminal's tests,
// and the record list of its reports. The page only sends; replies come back through the view.
#include "pages/page_message.h"
#include "pages/page_radio_fields.h"
#include "pages/sensor_page.h"

class QCheckBox;
class QLineEdit;

namespace tarnwick {

class HumidityPage : public SensorPage {
  Q_OBJECT
 public:
  explicit HumidityPage(CommandSink& sink, QWidget* parent = nullptr);

  // Warnings about refused input; tests replace the box with a hook.
  PageMessage& Message() { return message_; }

  // Makes "Excel" export the record list (a RecordExporter, child of the page).
  void EnableExport() override;
  // All but "Excel", which only reads the list.
  std::vector<QPushButton*> StationLockedButtons() const override;

  // The handlers of the buttons that do more than send their command.
  void OnWrite();         // "Write"
  void OnExcel();         // "Excel": sends nothing, asks for the export
  void OnEnterUpgrade();  // "进入升级": its button is never enabled

 signals:
  // "Excel" was pressed: export the record list to a workbook (sheet "Sheet1") and tell the
  // user the outcome. Whoever does the export connects here.
  void excelRequested();

 private:
  void BuildLayout();
  void ConnectButtons();

  RadioFields radio_;
  QCheckBox* addOne_ = nullptr;
  QLineEdit* collectionTime_ = nullptr;
  QLineEdit* temperatureAlarm_ = nullptr;
  QLineEdit* humidityAlarm_ = nullptr;
  QLineEdit* version_ = nullptr;
  PageMessage message_;
};

}  // namespace tarnwick
