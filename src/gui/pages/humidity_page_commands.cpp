// What the buttons of the temperature/humidity page send.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "pages/control_ids.h"
#include "pages/humidity_page.h"
#include "pages/page_grid.h"
#include "protocol/frame_types.h"

namespace tarnwick {

namespace ids = humidity_ids;
namespace code = frame_code;

void HumidityPage::ConnectButtons() {
  const std::pair<int, void (HumidityPage::*)()> handlers[] = {
      {ids::kWrite, &HumidityPage::OnWrite},
      {ids::kRead, &HumidityPage::OnRead},
      {ids::kExcel, &HumidityPage::OnExcel},
      {ids::kReadVersion, &HumidityPage::OnReadVersion},
      {ids::kReboot, &HumidityPage::OnReboot},
      {ids::kEnterUpgrade, &HumidityPage::OnEnterUpgrade},
      {ids::kPowerTest, &HumidityPage::OnPowerTest},
      {ids::kTemperatureTest, &HumidityPage::OnTemperatureTest},
  };
  for (const auto& [id, handler] : handlers) {
    auto* button = qobject_cast<QPushButton*>(Control(id));
    connect(button, &QPushButton::clicked, this, handler);
  }
}

HumidityControls HumidityPage::ReadControls() const {
  HumidityControls c;
  c.radio = radio_.Read();
  c.collectionTime = collectionTime_->text().toStdString();
  c.temperatureAlarm = temperatureAlarm_->text().toStdString();
  c.humidityAlarm = humidityAlarm_->text().toStdString();
  return c;
}

void HumidityPage::Request(std::uint8_t frameCode,
                           std::optional<std::span<const std::uint8_t>> payload) {
  SendCommand(frame_type::kHumidity, frameCode, payload);
  emit statusText(QStringLiteral("...."));
}

void HumidityPage::OnWrite() {
  const auto payload = EncodeHumidityWrite(ReadControls());
  // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
  if (Refused(*this, message_, payload)) return;
  Request(code::kWriteConfig, *ValueOf(payload));
}

void HumidityPage::OnRead() {
  Request(code::kReadConfig);
}

void HumidityPage::OnExcel() {
  emit excelRequested();
}

void HumidityPage::OnReadVersion() {
  version_->clear();  // also with the port closed: an old version must not pass for the new
  Request(code::kReadVersion);
}

void HumidityPage::OnReboot() {
  Request(code::kReboot);
}

void HumidityPage::OnEnterUpgrade() {
  Request(code::kEnterUpgrade, guards_.upgrade);
}

void HumidityPage::OnPowerTest() {
  Request(code::kPowerTest, guards_.test);
}

void HumidityPage::OnTemperatureTest() {
  Request(code::kTemperatureTest);
}

}  // namespace tarnwick
