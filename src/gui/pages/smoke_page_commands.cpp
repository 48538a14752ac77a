// What the buttons of the smoke page send.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "pages/page_grid.h"
#include "pages/smoke_page.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "widgets/ip_address_edit.h"

namespace tarnwick {

namespace ids = smoke_ids;

void SmokePage::ConnectButtons() {
  ConnectCommands();
  auto button = [this](int id) { return qobject_cast<QPushButton*>(Control(id)); };
  connect(button(ids::kLoraWrite), &QPushButton::clicked, this, &SmokePage::OnLoraWrite);
  connect(button(ids::kNbWrite), &QPushButton::clicked, this, &SmokePage::OnNbWrite);
}

void SmokePage::OnLoraWrite() {
  const auto payload = EncodeWrite(RadioSide::Lora);
  // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
  if (Refused(*this, message_, payload)) return;
  RunCommand(Command(CommandOp::Write), *ValueOf(payload));
}

void SmokePage::OnNbWrite() {
  const auto payload = EncodeWrite(RadioSide::Nb);
  if (Refused(*this, message_, payload)) return;
  RunCommand(Command(CommandOp::Write, RadioSide::Nb), *ValueOf(payload));
}

}  // namespace tarnwick
