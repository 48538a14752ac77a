/*
 * Builds the angle page and sends its write command. The constructor creates the input fields
 * first, since BuildLayout places them, adds the command buttons and creates the record list; the
 * signal connections come last. A click on the write button reaches OnWrite, which encodes the
 * fields and runs the command only if the encoding was not refused.
 */
#include "pages/angle_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/page_controls.h"
#include "pages/page_grid.h"
#include "protocol/control_ids.h"
#include "protocol/frame_types.h"

namespace tarnwick {

namespace ids = angle_ids;

AnglePage::AnglePage(CommandSink& sink, QWidget* parent) : SensorPage(Page::Angle, sink, parent) {
  RadioFieldOptions options;
  options.powerControl = false;
  radio_ = NewRadioFields(this, options);
  deviation_ = NewEdit(this, ids::kAngleDeviation, "1", TypedInput::Chars::Digits, 3);
  version_ = NewReadOnlyBox(this, ids::kVersion);
  BuildLayout();
  AddProfileActions(TerminalKind::Angle);
  ConnectCommands();
  // The write button is created in BuildLayout and kept in no member, so it is fetched by its id;
  // this works only after BuildLayout has run.
  connect(qobject_cast<QPushButton*>(Control(ids::kWrite)), &QPushButton::clicked, this,
          &AnglePage::OnWrite);
}

void AnglePage::BuildLayout() {
  auto* group = new QGroupBox(QStringLiteral("RF_FREQUENCY"), this);
  auto* grid = new QGridLayout;
  AddField(grid, 0, 0, kFrequencyLabel, radio_.frequency, kFrequencyUnit);
  AddField(grid, 0, 3, kBreathingLabel, radio_.breathing, kBreathingUnit);
  AddField(grid, 1, 0, kNodeAddressLabel, radio_.nodeAddress);
  AddField(grid, 1, 3, kNetworkAddressLabel, radio_.networkAddress);
  AddField(grid, 2, 0, QT_TRANSLATE_NOOP("tarnwick::Page", "角度偏差:"), deviation_, "1~180");
  // The two fields of a row start at columns 0 and 3; the column after each start, 1 and 4, takes
  // the spare width.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(
      NewCommandButton(this, TerminalKind::Angle, RadioSide::Lora, CommandOp::Write));
  buttons->addWidget(NewCommandButton(this, TerminalKind::Angle, RadioSide::Lora, CommandOp::Read));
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
      NewCommandButton(this, TerminalKind::Angle, RadioSide::Lora, CommandOp::Version));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(11, 8, 11, 8);
  page->addWidget(group);
  page->addLayout(versionRow);
  page->addWidget(CreateRecordList(TerminalKind::Angle), 1);

  // Keyboard order differs from creation order, so it is set explicitly, and only here, once the
  // buttons and the record list exist.
  SetTabChain({radio_.frequency, radio_.breathing, radio_.nodeAddress, radio_.networkAddress,
               deviation_, Control(ids::kWrite), Control(ids::kRead), version_,
               Control(ids::kReadVersion), Records()});
}

void AnglePage::OnWrite() {
  const auto payload = EncodeWrite();
  // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
  if (Refused(*this, message_, payload)) return;
  // Dereferencing the value relies on the refusal check above having returned for a payload
  // without one.
  RunCommand(Command(CommandOp::Write), *ValueOf(payload));
}

}  // namespace tarnwick
