// What the buttons of the temperature/humidity page send.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "pages/humidity_page.h"
#include "pages/page_grid.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"
#include "widgets/record_exporter.h"

namespace tarnwick {

namespace ids = humidity_ids;

// Write and Excel get handlers of their own, as one encodes the fields first and the other sends
// nothing.
void HumidityPage::ConnectButtons() {
  ConnectCommands();
  auto button = [this](int id) { return qobject_cast<QPushButton*>(Control(id)); };
  connect(button(ids::kWrite), &QPushButton::clicked, this, &HumidityPage::OnWrite);
  connect(button(ids::kExcel), &QPushButton::clicked, this, &HumidityPage::OnExcel);
}

// A second call finds the exporter and returns; a second connection would export twice per click.
void HumidityPage::EnableExport() {
  if (findChild<RecordExporter*>()) return;
  auto* exporter = new RecordExporter(Records()->Model(), this);
  connect(this, &HumidityPage::excelRequested, exporter, &RecordExporter::Export);
}

// Filters a copy of the base class's list, so Excel stays usable while the others are locked.
std::vector<QPushButton*> HumidityPage::StationLockedButtons() const {
  std::vector<QPushButton*> buttons = SensorPage::StationLockedButtons();
  std::erase(buttons, Control(ids::kExcel));
  return buttons;
}

// The payload holds either the encoded bytes or a refusal, so ValueOf is dereferenced only after
// Refused has returned false.
void HumidityPage::OnWrite() {
  const auto payload = EncodeWrite();
  // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
  if (Refused(*this, message_, payload)) return;
  RunCommand(Command(CommandOp::Write), *ValueOf(payload));
}

// Does nothing until an exporter is connected to the signal.
void HumidityPage::OnExcel() {
  emit excelRequested();
}

void HumidityPage::OnEnterUpgrade() {
  RunCommand(Command(CommandOp::EnterUpgrade));
}

}  // namespace tarnwick
