// The vibration page's buttons. Each sends one command of frame type 0xB5.
#include <QLineEdit>
#include <QPushButton>

#include "pages/page_grid.h"
#include "pages/vibration_page.h"
#include "protocol/frame_types.h"

namespace tarnwick {

namespace {
namespace code = frame_code;
}  // namespace

void VibrationPage::ConnectButtons() {
  connect(write_, &QPushButton::clicked, this, &VibrationPage::OnWrite);
  connect(read_, &QPushButton::clicked, this, [this] { Run(code::kReadConfig, std::nullopt); });
  connect(readVersion_, &QPushButton::clicked, this, &VibrationPage::OnReadVersion);
  connect(reset_, &QPushButton::clicked, this, [this] { Run(code::kReboot, std::nullopt); });
  connect(powerTest_, &QPushButton::clicked, this,
          [this] { Run(code::kPowerTest, std::span<const std::uint8_t>(guards_.test)); });
  connect(sensitivityTest_, &QPushButton::clicked, this,
          [this] { Run(code::kSensitivityTest, std::span<const std::uint8_t>(guards_.test)); });
}

void VibrationPage::Run(std::uint8_t frameCode,
                        std::optional<std::span<const std::uint8_t>> payload) {
  SendCommand(frame_type::kVibration, frameCode, payload);
  emit statusText(QString::fromLatin1(kCommandPending));
}

void VibrationPage::OnWrite() {
  const auto payload = EncodeVibrationWrite(Read());
  if (Refused(*this, messages_, payload)) return;
  Run(code::kWriteConfig, std::span<const std::uint8_t>(*ValueOf(payload)));
}

void VibrationPage::OnReadVersion() {
  // Emptied before the request, so an unanswered request leaves no stale version behind.
  version_->clear();
  Run(code::kReadVersion, std::nullopt);
}

}  // namespace tarnwick
