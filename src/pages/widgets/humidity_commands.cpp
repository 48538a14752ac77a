// What the buttons of the temperature/humidity page send.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "decode/control_ids.h"
#include "link/frame_types.h"
#include "pages/widgets/dialg_humidity.h"
#include "pages/widgets/page_send.h"

namespace ids = tarnwick::humidity_ids;
namespace code = tarnwick::frame_code;

// Turns button presses on the temperature/humidity page into frames for the terminal. Each button
// is found by control id and tied to a handler, and the handlers, apart from the Excel one, end in
// Request(), which sends and then shows "....". A write first gathers the controls and encodes
// them, and a refusal by the encoder stops it before Request().
void CDialg_Humidity::ConnectButtons() {
  const std::pair<int, void (CDialg_Humidity::*)()> handlers[] = {
      {ids::kWrite, &CDialg_Humidity::OnWrite},
      {ids::kRead, &CDialg_Humidity::OnRead},
      {ids::kExcel, &CDialg_Humidity::OnExcel},
      {ids::kReadVersion, &CDialg_Humidity::OnReadVersion},
      {ids::kReboot, &CDialg_Humidity::OnReboot},
      {ids::kEnterUpgrade, &CDialg_Humidity::OnEnterUpgrade},
      {ids::kPowerTest, &CDialg_Humidity::OnPowerTest},
      {ids::kTemperatureTest, &CDialg_Humidity::OnTemperatureTest},
  };
  for (const auto& [id, handler] : handlers) {
    // Control() gives nullptr for an id the page lacks, and the cast does so for another kind of
    // widget; connect() then makes no connection.
    auto* button = qobject_cast<QPushButton*>(Control(id));
    connect(button, &QPushButton::clicked, this, handler);
  }
}

// The texts are passed on as typed; whether they are acceptable is decided by the encoder in
// OnWrite().
tarnwick::HumidityControls CDialg_Humidity::ReadControls() const {
  tarnwick::HumidityControls c;
  c.radio = radio_.Read();
  c.collectionTime = collectionTime_->text().toStdString();
  c.temperatureAlarm = temperatureAlarm_->text().toStdString();
  c.humidityAlarm = humidityAlarm_->text().toStdString();
  return c;
}

// The payload is a borrowed view, so its bytes must outlive the call; OnWrite() keeps its encoded
// result in a local.
void CDialg_Humidity::Request(std::uint8_t frameCode,
                              std::optional<std::span<const std::uint8_t>> payload) {
  tarnwick::SendIfOpen(tarnwick::frame_type::kHumidity, frameCode, payload);
  emit statusText(QStringLiteral("...."));
}

void CDialg_Humidity::OnWrite() {
  const auto payload = tarnwick::EncodeHumidityWrite(ReadControls());
  if (const tarnwick::EncodeError* error = tarnwick::ErrorOf(payload)) {
    // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
    message_.WarnEncodeError(this, *error);
    if (QWidget* field = Control(error->control)) field->setFocus();  // where to correct it
    return;
  }
  Request(code::kWriteConfig, *tarnwick::ValueOf(payload));
}

void CDialg_Humidity::OnRead() {
  Request(code::kReadConfig);
}

// Sends no frame and leaves the status pane alone.
void CDialg_Humidity::OnExcel() {
  emit excelRequested();
}

void CDialg_Humidity::OnReadVersion() {
  version_->clear();  // also with the port closed: an old version must not pass for the new
  Request(code::kReadVersion);
}

void CDialg_Humidity::OnReboot() {
  Request(code::kReboot);
}

void CDialg_Humidity::OnEnterUpgrade() {
  Request(code::kEnterUpgrade, guards_.upgrade);
}

void CDialg_Humidity::OnPowerTest() {
  Request(code::kPowerTest, guards_.test);
}

void CDialg_Humidity::OnTemperatureTest() {
  Request(code::kTemperatureTest);
}
