/*
 * Creates the controls of the temperature/humidity page and arranges them from top to bottom:
 * settings with their buttons, version row, test row, record list. The constructor makes the input
 * fields first, and BuildLayout then places them and creates the buttons. Controls carry their
 * control id as object name, and later steps look the buttons up by that id instead of keeping
 * members for them.
 */
#include "pages/humidity_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/page_controls.h"
#include "pages/page_settings.h"
#include "protocol/control_ids.h"

namespace tarnwick {

namespace ids = humidity_ids;
using Chars = TypedInput::Chars;

HumidityPage::HumidityPage(CommandSink& sink, QWidget* parent)
    : SensorPage(Page::Humidity, sink, parent) {
  radio_ = NewRadioFields(this);
  addOne_ = new QCheckBox(tr("加1"), this);
  // Made without one of the New... helpers, so the control id has to be set by hand.
  addOne_->setObjectName(QString::number(ids::kAddOne));
  collectionTime_ = NewEdit(this, ids::kCollectionTime, "1", Chars::Digits);
  // A threshold below zero is typed with its minus sign.
  temperatureAlarm_ = NewEdit(this, ids::kTemperatureAlarm, "60", Chars::Any);
  humidityAlarm_ = NewEdit(this, ids::kHumidityAlarm, "90", Chars::Digits);
  version_ = NewReadOnlyBox(this, ids::kVersion);
  // Must come before ConnectButtons, which looks up the Write and Excel buttons created here.
  BuildLayout();
  ConnectButtons();
  AddProfileActions(TerminalKind::Th);
}

// Places the fields two to a row. AddField takes three columns for label, field and unit, so the
// left field starts at column 0 and the right one at column 3.
void HumidityPage::BuildLayout() {
  auto* group = new QGroupBox(QStringLiteral("RF_FREQUENCY"), this);
  auto* grid = new QGridLayout;
  AddField(grid, 0, 0, kFrequencyLabel, radio_.frequency, kFrequencyUnit);
  AddField(grid, 0, 3, kBreathingLabel, radio_.breathing, kBreathingUnit);
  AddField(grid, 1, 0, kNodeAddressLabel, radio_.nodeAddress);
  // The node address has no unit, which leaves column 2 of its row free for the check box.
  grid->addWidget(addOne_, 1, 2);
  AddField(grid, 1, 3, kNetworkAddressLabel, radio_.networkAddress);
  AddField(grid, 2, 0, kPowerLabel, radio_.power, kPowerUnit);
  AddField(grid, 2, 3, QT_TRANSLATE_NOOP("tarnwick::Page", "采集时间:"), collectionTime_, "Min");
  AddField(grid, 3, 0, QT_TRANSLATE_NOOP("tarnwick::Page", "温度报警:"), temperatureAlarm_, "℃");
  AddField(grid, 3, 3, QT_TRANSLATE_NOOP("tarnwick::Page", "湿度报警:"), humidityAlarm_, "%RH");
  // Columns 1 and 4 hold the fields, so they share the spare width while labels and units keep
  // their size.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(NewCommandButton(this, TerminalKind::Th, RadioSide::Lora, CommandOp::Write));
  buttons->addWidget(NewCommandButton(this, TerminalKind::Th, RadioSide::Lora, CommandOp::Read));
  // Not a terminal command, so it is built from its own id and text instead of the command table.
  buttons->addWidget(NewButton(this, ids::kExcel, "Excel"));
  buttons->addStretch(1);

  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addLayout(grid, 1);
  groupLayout->addSpacing(8);
  groupLayout->addLayout(buttons);

  auto* versionRow = new QHBoxLayout;
  auto* versionLabel = new QLabel(tr("读取版本:"), this);
  versionLabel->setBuddy(version_);
  versionRow->addWidget(versionLabel);
  versionRow->addWidget(version_, 1);
  versionRow->addWidget(
      NewCommandButton(this, TerminalKind::Th, RadioSide::Lora, CommandOp::Version));

  auto* testRow = new QHBoxLayout;
  testRow->addStretch(1);
  auto command = [this](CommandOp op) {
    return NewCommandButton(this, TerminalKind::Th, RadioSide::Lora, op);
  };
  testRow->addWidget(command(CommandOp::Reboot));
  QPushButton* upgrade = command(CommandOp::EnterUpgrade);
  upgrade->setEnabled(false);  // offered by the terminal, not by this tool
  testRow->addWidget(upgrade);
  testRow->addWidget(command(CommandOp::PowerTest));
  testRow->addWidget(command(CommandOp::TemperatureTest));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(11, 8, 11, 8);
  page->addWidget(group);
  page->addLayout(versionRow);
  page->addLayout(testRow);
  // The stretch of 1 gives the list the height left over by the rows above.
  page->addWidget(CreateRecordList(TerminalKind::Th), 1);

  // Has to stay last: the buttons are looked up by id and the record list must exist by now. The
  // order follows the screen, row by row, with the check box between the two addresses. The
  // disabled upgrade button keeps its place in the chain, though Tab skips it.
  SetTabChain({radio_.frequency, radio_.breathing, radio_.nodeAddress, addOne_,
               radio_.networkAddress, radio_.power, collectionTime_, temperatureAlarm_,
               humidityAlarm_, Control(ids::kWrite), Control(ids::kRead), Control(ids::kExcel),
               version_, Control(ids::kReadVersion), Control(ids::kReboot), upgrade,
               Control(ids::kPowerTest), Control(ids::kTemperatureTest), Records()});
}

}  // namespace tarnwick
