/*
 * Creates the controls of the smoke page and arranges them as two areas side by side, a row with
 * the shared result box, and the record list below. The constructor makes the input fields first;
 * the area builders then place those members and add the command buttons. Wiring comes after the
 * layout, because ConnectButtons looks the Write buttons up by id and needs them to exist. A
 * command button is made from a terminal kind, a radio side and an operation, so Write, Read and
 * Version can each appear once for LoRa and once for NB.
 */
#include "pages/smoke_page.h"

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
#include "protocol/combo_entries.h"
#include "protocol/control_ids.h"
#include "widgets/ip_address_edit.h"

namespace tarnwick {

namespace ids = smoke_ids;
using Chars = TypedInput::Chars;

namespace {

// Write and Read of one area, side by side under its fields.
QHBoxLayout* AreaButtons(QWidget* page, RadioSide side) {
  // The row has no parent yet; the caller's addLayout takes ownership of it.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(NewCommandButton(page, TerminalKind::Smoke, side, CommandOp::Write));
  row->addWidget(NewCommandButton(page, TerminalKind::Smoke, side, CommandOp::Read));
  return row;
}

}  // namespace

SmokePage::SmokePage(CommandSink& sink, QWidget* parent) : SensorPage(Page::Smoke, sink, parent) {
  radio_ = NewRadioFields(this);
  collectionFrequency_ =
      NewCombo(this, ids::kCollectionFrequency, combo_entries::kCollectionFrequency, 0);
  nbDeviceAddress_ = NewEdit(this, ids::kNbDeviceAddress, "0000", Chars::Digits);
  nbServer_ = new IpAddressEdit(this);
  // This control is constructed directly, not through a New... helper, so its id has to be set as
  // the object name here.
  nbServer_->setObjectName(QString::number(ids::kNbServerIp));
  nbServer_->SetFields(LoadServerAddress(kSmokeServerKey));
  nbRemotePort_ = NewEdit(this, ids::kNbRemotePort, "6666", Chars::Digits);
  versionOrSignal_ = NewReadOnlyBox(this, ids::kVersionOrSignal);
  BuildLayout();
  ConnectButtons();
  AddProfileActions(TerminalKind::Smoke);
}

QGroupBox* SmokePage::BuildLoraArea() {
  auto* area = new QGroupBox(tr("Lora配置区域:"), this);
  auto* grid = new QGridLayout;
  AddField(grid, 0, 0, kFrequencyLabel, radio_.frequency, kFrequencyUnit);
  AddField(grid, 1, 0, kBreathingLabel, radio_.breathing, kBreathingUnit);
  AddField(grid, 2, 0, kNodeAddressLabel, radio_.nodeAddress);
  AddField(grid, 3, 0, kNetworkAddressLabel, radio_.networkAddress);
  AddField(grid, 4, 0, kPowerLabel, radio_.power, kPowerUnit);
  // The macro only marks the text for the translation tools under that context and passes the
  // literal on unchanged, unlike tr() in the group title, which translates on the spot.
  AddField(grid, 5, 0, QT_TRANSLATE_NOOP("tarnwick::Page", "采集频率:"), collectionFrequency_);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(area);
  layout->addLayout(grid);
  layout->addLayout(AreaButtons(this, RadioSide::Lora));
  return area;
}

QGroupBox* SmokePage::BuildNbArea() {
  auto* area = new QGroupBox(tr("NB配置区域:"), this);
  auto* grid = new QGridLayout;
  AddField(grid, 0, 0, QT_TRANSLATE_NOOP("tarnwick::Page", "设备地址:"), nbDeviceAddress_);
  AddField(grid, 1, 0, "ip:", nbServer_);
  AddField(grid, 2, 0, QT_TRANSLATE_NOOP("tarnwick::Page", "远程端口:"), nbRemotePort_);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(area);
  layout->addLayout(grid);
  // Three rows here stand against six in the LoRa area; the stretch takes up the difference and
  // keeps the buttons at the bottom.
  layout->addStretch(1);
  auto* module = new QHBoxLayout;
  module->addStretch(1);
  module->addWidget(
      NewCommandButton(this, TerminalKind::Smoke, RadioSide::Nb, CommandOp::EnterUpgrade));
  module->addWidget(NewCommandButton(this, TerminalKind::Smoke, RadioSide::Nb, CommandOp::Reboot));
  layout->addLayout(module);
  layout->addLayout(AreaButtons(this, RadioSide::Nb));
  return area;
}

void SmokePage::BuildLayout() {
  auto* areas = new QHBoxLayout;
  areas->addWidget(BuildLoraArea(), 1);
  areas->addWidget(BuildNbArea(), 1);

  auto* versionRow = new QHBoxLayout;
  auto* versionLabel = new QLabel(tr("版本/场强:"), this);
  versionLabel->setBuddy(versionOrSignal_);
  versionRow->addWidget(versionLabel);
  versionRow->addWidget(versionOrSignal_, 1);
  versionRow->addWidget(
      NewCommandButton(this, TerminalKind::Smoke, RadioSide::Lora, CommandOp::Version));
  versionRow->addWidget(
      NewCommandButton(this, TerminalKind::Smoke, RadioSide::Nb, CommandOp::Version));
  versionRow->addWidget(
      NewCommandButton(this, TerminalKind::Smoke, RadioSide::Nb, CommandOp::Signal));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(11, 8, 11, 8);
  page->addLayout(areas);
  page->addLayout(versionRow);
  // The only item with a stretch factor, so the list gets the spare height. It has to be created
  // before Records() goes into the tab chain below.
  page->addWidget(CreateRecordList(TerminalKind::Smoke), 1);

  // The LoRa area from top to bottom, then the NB area, then the shared box.
  const QList<QLineEdit*> server = nbServer_->findChildren<QLineEdit*>();
  // The server edits come from findChildren in the order they were created, which is field 0 to
  // field 3. value(n) gives a null pointer for an edit that is not there, where operator[] would
  // read past the list.
  SetTabChain({radio_.frequency,
               radio_.breathing,
               radio_.nodeAddress,
               radio_.networkAddress,
               radio_.power,
               collectionFrequency_,
               Control(ids::kLoraWrite),
               Control(ids::kLoraRead),
               nbDeviceAddress_,
               server.value(0),
               server.value(1),
               server.value(2),
               server.value(3),
               nbRemotePort_,
               Control(ids::kNbFota),
               Control(ids::kNbReboot),
               Control(ids::kNbWrite),
               Control(ids::kNbRead),
               versionOrSignal_,
               Control(ids::kReadRfVersion),
               Control(ids::kReadNbVersion),
               Control(ids::kReadNbSignal),
               Records()});
}

}  // namespace tarnwick
