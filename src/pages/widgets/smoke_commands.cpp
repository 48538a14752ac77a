// What the buttons of the smoke page send.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "decode/control_ids.h"
#include "link/frame_types.h"
#include "pages/widgets/dialog_smoke.h"
#include "pages/widgets/ip_address_edit.h"
#include "pages/widgets/page_send.h"

namespace ids = tarnwick::smoke_ids;
namespace code = tarnwick::frame_code;

// Turns button presses on the smoke page into frames, for a LoRa part and an NB part that use
// separate frame codes under the same frame type. The handlers all send through Request(), which
// emits "...." whether or not the port was open. Both writes collect their controls into a struct
// and encode it first. The RF version, NB version and NB signal requests share one result box.
void CDialog_Smoke::ConnectButtons() {
  const std::pair<int, void (CDialog_Smoke::*)()> handlers[] = {
      {ids::kLoraWrite, &CDialog_Smoke::OnLoraWrite},
      {ids::kLoraRead, &CDialog_Smoke::OnLoraRead},
      {ids::kReadRfVersion, &CDialog_Smoke::OnReadRfVersion},
      {ids::kNbWrite, &CDialog_Smoke::OnNbWrite},
      {ids::kNbRead, &CDialog_Smoke::OnNbRead},
      {ids::kReadNbVersion, &CDialog_Smoke::OnReadNbVersion},
      {ids::kNbReboot, &CDialog_Smoke::OnNbReboot},
      {ids::kNbFota, &CDialog_Smoke::OnNbFota},
      {ids::kReadNbSignal, &CDialog_Smoke::OnReadNbSignal},
  };
  for (const auto& [id, handler] : handlers) {
    // The id must name a push button on the page; otherwise the cast yields nullptr and the
    // button's handler is not connected.
    auto* button = qobject_cast<QPushButton*>(Control(id));
    connect(button, &QPushButton::clicked, this, handler);
  }
}

tarnwick::SmokeLoraControls CDialog_Smoke::ReadLoraControls() const {
  tarnwick::SmokeLoraControls c;
  c.radio = radio_.Read();
  // The entry's index is passed, not its text; Qt gives -1 when nothing is selected.
  c.collectionFrequencyEntry = collectionFrequency_->currentIndex();
  return c;
}

tarnwick::SmokeNbControls CDialog_Smoke::ReadNbControls() const {
  tarnwick::SmokeNbControls c;
  c.deviceAddress = nbDeviceAddress_->text().toStdString();
  const std::array<std::uint8_t, 4> fields = nbServer_->Fields();
  // Each address byte becomes plain decimal text without padding: 10 gives "10" and 5 gives "5".
  for (std::size_t i = 0; i < fields.size(); ++i) c.server[i] = std::to_string(fields[i]);
  c.remotePort = nbRemotePort_->text().toStdString();
  return c;
}

void CDialog_Smoke::Request(std::uint8_t frameCode,
                            std::optional<std::span<const std::uint8_t>> payload) {
  tarnwick::SendIfOpen(tarnwick::frame_type::kSmoke, frameCode, payload);
  emit statusText(QStringLiteral("...."));
}

void CDialog_Smoke::OnLoraWrite() {
  const auto payload = tarnwick::EncodeSmokeLoraWrite(ReadLoraControls());
  if (const tarnwick::EncodeError* error = tarnwick::ErrorOf(payload)) {
    // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
    message_.WarnEncodeError(this, *error);
    if (QWidget* field = Control(error->control)) field->setFocus();  // where to correct it
    return;
  }
  Request(code::kWriteConfig, *tarnwick::ValueOf(payload));
}

void CDialog_Smoke::OnLoraRead() {
  Request(code::kReadConfig);
}

void CDialog_Smoke::OnReadRfVersion() {
  versionOrSignal_->clear();  // also with the port closed: an old value must not pass for new
  Request(code::kReadVersion);
}

void CDialog_Smoke::OnNbWrite() {
  // There is no refusal branch here as in OnLoraWrite(): the encoded result goes straight to
  // Request(). It lasts until the end of this statement, which covers the send.
  Request(code::kNbWriteConfig, tarnwick::EncodeSmokeNbWrite(ReadNbControls()));
}

void CDialog_Smoke::OnNbRead() {
  Request(code::kNbReadConfig);
}

void CDialog_Smoke::OnReadNbVersion() {
  versionOrSignal_->clear();
  Request(code::kNbReadVersion);
}

void CDialog_Smoke::OnNbReboot() {
  Request(code::kNbReboot);
}

void CDialog_Smoke::OnNbFota() {
  Request(code::kNbUpgrade);
}

void CDialog_Smoke::OnReadNbSignal() {
  // The box may still hold a version from one of the other two requests, which would read as the
  // signal.
  versionOrSignal_->clear();
  Request(code::kNbSignal);
}
