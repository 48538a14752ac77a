/*
 * Builds the LoRa settings group of the liquid-level page in its constructor: first the inputs
 * with their default values, then a grid of labelled fields, then a row of command buttons. The
 * controls are children of the group box and are named by control id. The Write button is also
 * kept in a member, because the page connects it to a handler that encodes the fields before
 * sending.
 */
#include "pages/level_lora_area.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/page_controls.h"
#include "pages/page_grid.h"
#include "protocol/combo_entries.h"
#include "protocol/control_ids.h"

namespace tarnwick {

namespace {
namespace id = level_ids;
namespace entries = combo_entries;
using Chars = TypedInput::Chars;
}  // namespace

LevelLoraArea::LevelLoraArea(QWidget* parent) : QGroupBox(tr("LORA参数配置区:"), parent) {
  // Room for the highest frequency with two decimals, "1023.99", as the read-back shows it.
  radio_ = NewRadioFields(this, {.networkDefault = "0", .nodeMaxTyped = 0, .frequencyMaxTyped = 7});
  period_ = NewEdit(this, id::kPeriod, "1", Chars::Digits);
  model_ = NewCombo(this, id::kDeviceModel, entries::kDeviceModel, 0);
  // NewEdit reads a plain C string, so the default command must end in a null character.
  command_ = NewEdit(this, id::kSensorCommand, kDefaultSensorCommand.data());
  powerOnTime_ = NewEdit(this, id::kPowerOnTime, "5", Chars::Digits);
  // The number is a position in the entry list, not a speed: 3 selects the fourth entry, so
  // reordering the list changes the default.
  speed_ = NewCombo(this, id::kLineSpeed, entries::kLineSpeed, 3);
  parity_ = NewCombo(this, id::kLineParity, entries::kLineParity, 0);
  // Not kept in a member, since the area itself doesn't use it after the layout; its control id
  // still identifies it.
  QLineEdit* version = NewReadOnlyBox(this, id::kVersion);

  auto* grid = new QGridLayout;
  SetUpTwoCellGrid(grid);
  AddField(grid, 0, kLeftCell, kFrequencyLabel, radio_.frequency, kFrequencyUnit);
  AddField(grid, 0, kRightCell, kBreathingLabel, radio_.breathing, kBreathingUnit);
  AddField(grid, 1, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "设备地址:"),
           radio_.nodeAddress);
  AddField(grid, 1, kRightCell, kNetworkAddressLabel, radio_.networkAddress);
  AddField(grid, 2, kLeftCell, kPowerLabel, radio_.power, kPowerUnit);
  AddField(grid, 2, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "周期(分钟):"), period_);
  AddField(grid, 3, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "设备型号:"), model_);
  AddField(grid, 3, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "供电时长:"), powerOnTime_,
           "sec");
  AddField(grid, 4, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "串口速率:"), speed_);
  AddField(grid, 4, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "串口效验:"), parity_);
  AddWideField(grid, 5, QT_TRANSLATE_NOOP("tarnwick::Page", "传感命令:"), command_);
  AddWideField(grid, 6, QT_TRANSLATE_NOOP("tarnwick::Page", "固件版本:"), version);

  auto* buttons = new QHBoxLayout;
  for (CommandOp op : {CommandOp::Version, CommandOp::Write, CommandOp::Read, CommandOp::Reboot,
                       CommandOp::EnterUpgrade}) {
    QPushButton* b = NewCommandButton(this, TerminalKind::Level, RadioSide::Lora, op);
    // The member is set nowhere else and has no initial value, so Write must stay in the list
    // above for WriteButton to return a valid pointer.
    if (op == CommandOp::Write) write_ = b;
    buttons->addWidget(b);
  }
  // Takes up the spare width, which keeps the buttons together on the left.
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

}  // namespace tarnwick
