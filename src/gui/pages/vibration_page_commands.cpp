// The vibration page's buttons: the write encodes the controls first; every other button sends
// its command as the kind's command table says.
#include <QPushButton>

#include "pages/page_grid.h"
#include "pages/vibration_page.h"

namespace tarnwick {

void VibrationPage::ConnectButtons() {
  ConnectCommands();
  connect(write_, &QPushButton::clicked, this, &VibrationPage::OnWrite);
}

void VibrationPage::OnWrite() {
  const auto payload = EncodeWrite();
  if (Refused(*this, messages_, payload)) return;
  RunCommand(Command(CommandOp::Write), std::span<const std::uint8_t>(*ValueOf(payload)));
}

}  // namespace tarnwick
