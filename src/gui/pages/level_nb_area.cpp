/*
 * Builds the NB settings group of the liquid-level page, much as the LoRa area does but with a
 * server address, a remote port and a FOTA button. The constructor creates the inputs with their
 * defaults, sets them in a two-cell grid and adds the button row below. The Write and FOTA buttons
 * are kept in members for the page to connect, as they do more than send a fixed command.
 */
#include "pages/level_nb_area.h"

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
#include "widgets/ip_address_edit.h"

namespace tarnwick {

namespace {
namespace id = level_ids;
namespace entries = combo_entries;
using Chars = TypedInput::Chars;
}  // namespace

// The start-up server address comes from the caller, so the area doesn't load any settings itself.
// Port, period and the other fields start from the defaults written here.
LevelNbArea::LevelNbArea(const std::array<std::uint8_t, 4>& server, QWidget* parent)
    : QGroupBox(tr("NB参数配置区:"), parent) {
  deviceAddress_ = NewEdit(this, id::kNbDeviceAddress, "0", Chars::Digits);
  model_ = NewCombo(this, id::kNbDeviceModel, entries::kDeviceModel, 0);
  period_ = NewEdit(this, id::kNbPeriod, "1", Chars::Digits);
  powerOnTime_ = NewEdit(this, id::kNbPowerOnTime, "5", Chars::Digits);
  // A position in the entry list: 3 selects the fourth speed, the same default as in the LoRa
  // area.
  speed_ = NewCombo(this, id::kNbLineSpeed, entries::kLineSpeed, 3);
  parity_ = NewCombo(this, id::kNbLineParity, entries::kLineParity, 0);
  server_ = new IpAddressEdit(this);
  // This control isn't made by a New... helper, so its control id is set here.
  server_->setObjectName(QString::number(id::kNbServerIp));
  server_->SetFields(server);
  remotePort_ = NewEdit(this, id::kNbRemotePort, "6666", Chars::Digits);
  command_ = NewEdit(this, id::kNbSensorCommand, kDefaultSensorCommand.data());
  QLineEdit* version = NewReadOnlyBox(this, id::kNbVersion);

  auto* grid = new QGridLayout;
  SetUpTwoCellGrid(grid);
  AddField(grid, 0, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "设备地址:"), deviceAddress_);
  AddField(grid, 0, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "设备型号:"), model_);
  AddField(grid, 1, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "ip地址:"), server_);
  AddField(grid, 1, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "远程端口:"), remotePort_);
  AddField(grid, 2, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "周期(分钟):"), period_);
  AddField(grid, 2, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "供电时长:"), powerOnTime_,
           "sec");
  AddField(grid, 3, kLeftCell, QT_TRANSLATE_NOOP("tarnwick::Page", "串口速率:"), speed_);
  AddField(grid, 3, kRightCell, QT_TRANSLATE_NOOP("tarnwick::Page", "串口效验:"), parity_);
  AddWideField(grid, 4, QT_TRANSLATE_NOOP("tarnwick::Page", "传感命令:"), command_);
  AddWideField(grid, 5, QT_TRANSLATE_NOOP("tarnwick::Page", "固件版本:"), version);

  auto* buttons = new QHBoxLayout;
  // The ops are the same as on the LoRa side; RadioSide::Nb makes the table lookup return the NB
  // button ids and texts.
  for (CommandOp op : {CommandOp::Version, CommandOp::Write, CommandOp::Read, CommandOp::Reboot,
                       CommandOp::EnterUpgrade}) {
    QPushButton* b = NewCommandButton(this, TerminalKind::Level, RadioSide::Nb, op);
    // The only place the member is set, so Write must stay in the list.
    if (op == CommandOp::Write) write_ = b;
    buttons->addWidget(b);
  }
  // Opens a dialog instead of sending a command, so it is built from its own id and text and added
  // after the loop.
  fota_ = NewButton(this, id::kNbFota, "FOTA");
  buttons->addWidget(fota_);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

}  // namespace tarnwick
