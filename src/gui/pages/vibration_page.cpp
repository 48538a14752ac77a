/*
 * Builds the vibration page as one group box and prepares its buttons for the command code.
 * BuildConfigArea creates the controls, puts them in a grid with two fields to a row, and adds a
 * button for each entry of the terminal's command table. In that loop it also stores the Write
 * button, which ConnectButtons later connects to OnWrite, so the area must be built before the
 * wiring.
 */
#include "pages/vibration_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "pages/page_controls.h"
#include "pages/page_grid.h"
#include "pages/page_settings.h"
#include "protocol/control_ids.h"

namespace tarnwick {

namespace {
namespace id = vibration_ids;
using Chars = TypedInput::Chars;
}  // namespace

VibrationPage::VibrationPage(CommandSink& sink, QWidget* parent)
    : SensorPage(Page::Vibration, sink, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildConfigArea());
  layout->addStretch(1);
  ConnectButtons();
  AddProfileActions(TerminalKind::Vibration);
}

// Sets the control pointers of the page. Those declared without an initial value in the class must
// not be read before this has run.
QWidget* VibrationPage::BuildConfigArea() {
  using namespace tarnwick;
  auto* area = new QGroupBox(tr("配置区域:"), this);
  radio_ = NewRadioFields(area, {.networkDefault = "0", .nodeMaxTyped = 0});
  collectionTime_ = NewEdit(area, id::kCollectionTime, "5", Chars::Digits);
  temperatureAlarm_ = NewEdit(area, id::kTemperatureAlarm, "60", Chars::Digits);
  // The axis thresholds may have a sign and fractions: any text.
  xAlarm_ = NewEdit(area, id::kXAlarm, "90");
  yAlarm_ = NewEdit(area, id::kYAlarm, "90");
  zAlarm_ = NewEdit(area, id::kZAlarm, "90");
  version_ = NewReadOnlyBox(area, id::kVersion);

  alarmOn_ = new QRadioButton(tr("打开报警"), area);
  alarmOn_->setObjectName(QString::number(id::kAlarmOn));
  alarmOff_ = new QRadioButton(tr("关闭报警"), area);
  alarmOff_->setObjectName(QString::number(id::kAlarmOff));
  // The group is exclusive by default, so checking one button clears the other; with one checked
  // from the start, a click cannot leave both off.
  auto* alarm = new QButtonGroup(area);
  alarm->addButton(alarmOn_);
  alarm->addButton(alarmOff_);
  alarmOn_->setChecked(true);
  auto* alarmRow = new QHBoxLayout;
  alarmRow->addWidget(alarmOn_);
  alarmRow->addWidget(alarmOff_);
  alarmRow->addStretch(1);

  auto* grid = new QGridLayout;
  SetUpTwoCellGrid(grid);
  AddField(grid, 0, kLeftCell, kFrequencyLabel, radio_.frequency, kFrequencyUnit);
  AddField(grid, 0, kRightCell, kBreathingLabel, radio_.breathing, kBreathingUnit);
  AddField(grid, 1, kLeftCell, kNodeAddressLabel, radio_.nodeAddress);
  AddField(grid, 1, kRightCell, kNetworkAddressLabel, radio_.networkAddress);
  AddField(grid, 2, kLeftCell, kPowerLabel, radio_.power, kPowerUnit);
  AddField(grid, 2, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "采集时间:"), collectionTime_);
  AddField(grid, 3, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "温度报警:"), temperatureAlarm_);
  AddField(grid, 3, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "X轴报警:"), xAlarm_);
  AddField(grid, 4, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "Y轴报警:"), yAlarm_);
  AddField(grid, 4, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "Z轴报警:"), zAlarm_);
  // The last argument is a column span, not an end column. The row starts one column in, in line
  // with the fields, because the switch has no label.
  grid->addLayout(alarmRow, 5, kLeftCell + 1, 1, kRightCell + 2);
  AddWideField(grid, 6, QT_TRANSLATE_NOOP("tarnwick::Page", "版本号:"), version_);

  auto* buttons = new QHBoxLayout;
  for (const PageCommand& command : CommandsOf(TerminalKind::Vibration)) {
    QPushButton* b = NewCommandButton(area, TerminalKind::Vibration, command.side, command.op);
    // Without a Write entry in the table write_ would stay null and OnWrite would not be
    // connected.
    if (command.op == CommandOp::Write) write_ = b;
    buttons->addWidget(b);
  }
  buttons->addStretch(1);

  auto* column = new QVBoxLayout(area);
  column->addLayout(grid);
  column->addLayout(buttons);
  return area;
}

}  // namespace tarnwick
