// What the buttons of the smoke page send.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "pages/control_ids.h"
#include "pages/page_grid.h"
#include "pages/smoke_page.h"
#include "protocol/frame_types.h"
#include "widgets/ip_address_edit.h"

namespace tarnwick {

namespace ids = smoke_ids;
namespace code = frame_code;

void SmokePage::ConnectButtons() {
  const std::pair<int, void (SmokePage::*)()> handlers[] = {
      {ids::kLoraWrite, &SmokePage::OnLoraWrite},
      {ids::kLoraRead, &SmokePage::OnLoraRead},
      {ids::kReadRfVersion, &SmokePage::OnReadRfVersion},
      {ids::kNbWrite, &SmokePage::OnNbWrite},
      {ids::kNbRead, &SmokePage::OnNbRead},
      {ids::kReadNbVersion, &SmokePage::OnReadNbVersion},
      {ids::kNbReboot, &SmokePage::OnNbReboot},
      {ids::kNbFota, &SmokePage::OnNbFota},
      {ids::kReadNbSignal, &SmokePage::OnReadNbSignal},
  };
  for (const auto& [id, handler] : handlers) {
    auto* button = qobject_cast<QPushButton*>(Control(id));
    connect(button, &QPushButton::clicked, this, handler);
  }
}

SmokeLoraControls SmokePage::ReadLoraControls() const {
  SmokeLoraControls c;
  c.radio = radio_.Read();
  c.collectionFrequencyEntry = collectionFrequency_->currentIndex();
  return c;
}

SmokeNbControls SmokePage::ReadNbControls() const {
  SmokeNbControls c;
  c.deviceAddress = nbDeviceAddress_->text().toStdString();
  const std::array<QString, 4> fields = nbServer_->FieldTexts();
  for (std::size_t i = 0; i < fields.size(); ++i) c.server[i] = fields[i].toStdString();
  c.remotePort = nbRemotePort_->text().toStdString();
  return c;
}

void SmokePage::Request(std::uint8_t frameCode,
                        std::optional<std::span<const std::uint8_t>> payload) {
  SendCommand(frame_type::kSmoke, frameCode, payload);
  emit statusText(QStringLiteral("...."));
}

void SmokePage::OnLoraWrite() {
  const auto payload = EncodeSmokeLoraWrite(ReadLoraControls());
  // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
  if (Refused(*this, message_, payload)) return;
  Request(code::kWriteConfig, *ValueOf(payload));
}

void SmokePage::OnLoraRead() {
  Request(code::kReadConfig);
}

void SmokePage::OnReadRfVersion() {
  versionOrSignal_->clear();  // also with the port closed: an old value must not pass for new
  Request(code::kReadVersion);
}

void SmokePage::OnNbWrite() {
  const auto payload = EncodeSmokeNbWrite(ReadNbControls());
  if (Refused(*this, message_, payload)) return;
  Request(code::kNbWriteConfig, *ValueOf(payload));
}

void SmokePage::OnNbRead() {
  Request(code::kNbReadConfig);
}

void SmokePage::OnReadNbVersion() {
  versionOrSignal_->clear();
  Request(code::kNbReadVersion);
}

void SmokePage::OnNbReboot() {
  Request(code::kNbReboot);
}

void SmokePage::OnNbFota() {
  Request(code::kNbUpgrade);
}

void SmokePage::OnReadNbSignal() {
  versionOrSignal_->clear();
  Request(code::kNbSignal);
}

}  // namespace tarnwick
