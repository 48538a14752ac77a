/*
 * Lays out the angle page and turns its three buttons into outgoing frames. Writing gathers the
 * fields as text, has them encoded, and then either sends the payload or warns and puts the focus
 * on the field at fault. The two read buttons send a bare frame code with no payload. All three go
 * through Send(), which supplies the page's frame type. The buttons are looked up by control id,
 * so the layout has to be built before their signals are connected.
 */
#include "pages/widgets/dialog_angle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "decode/control_ids.h"
#include "link/frame_types.h"
#include "pages/widgets/page_controls.h"
#include "pages/widgets/page_send.h"
#include "pages/widgets/record_list_columns.h"

namespace ids = tarnwick::angle_ids;
namespace code = tarnwick::frame_code;
using tarnwick::AddField;
using tarnwick::NewButton;

CDialog_Angle::CDialog_Angle(QWidget* parent) : SensorPage(tarnwick::Page::Angle, parent) {
  tarnwick::RadioFieldOptions options;
  // Neither the layout nor ReadControls() has a place for a power entry on this page.
  options.powerControl = false;
  radio_ = tarnwick::NewRadioFields(this, options);
  // The digit filter looks at characters, not at the value, so it does not enforce the 1~180 shown
  // beside the field.
  deviation_ =
      tarnwick::NewEdit(this, ids::kAngleDeviation, "1", tarnwick::TypedInput::Chars::Digits, 3);
  version_ = tarnwick::NewReadOnlyBox(this, ids::kVersion);
  // Creates the Write, Read and version buttons that Control() looks up below; connecting earlier
  // would find none of them.
  BuildLayout();
  connect(qobject_cast<QPushButton*>(Control(ids::kWrite)), &QPushButton::clicked, this,
          &CDialog_Angle::OnWrite);
  connect(qobject_cast<QPushButton*>(Control(ids::kRead)), &QPushButton::clicked, this,
          &CDialog_Angle::OnRead);
  connect(qobject_cast<QPushButton*>(Control(ids::kReadVersion)), &QPushButton::clicked, this,
          &CDialog_Angle::OnReadVersion);
}

void CDialog_Angle::BuildLayout() {
  auto* group = new QGroupBox(QStringLiteral("RF_FREQUENCY"), this);
  auto* grid = new QGridLayout;
  AddField(grid, 0, 0, tarnwick::kFrequencyLabel, radio_.frequency, tarnwick::kFrequencyUnit);
  AddField(grid, 0, 3, tarnwick::kBreathingLabel, radio_.breathing, tarnwick::kBreathingUnit);
  AddField(grid, 1, 0, tarnwick::kNodeAddressLabel, radio_.nodeAddress);
  AddField(grid, 1, 3, tarnwick::kNetworkAddressLabel, radio_.networkAddress);
  AddField(grid, 2, 0, "角度偏差:", deviation_, "1~180");
  // Two fields share a grid row, starting at columns 0 and 3; columns 1 and 4 split the spare
  // width equally.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(NewButton(this, ids::kWrite, "Write"));
  buttons->addWidget(NewButton(this, ids::kRead, "Read"));
  buttons->addStretch(1);

  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addLayout(grid, 1);
  groupLayout->addSpacing(8);
  groupLayout->addLayout(buttons);

  auto* versionRow = new QHBoxLayout;
  auto* versionLabel = new QLabel(tarnwick::Utf8("读取版本:"), this);
  versionLabel->setBuddy(version_);
  versionRow->addWidget(versionLabel);
  versionRow->addWidget(version_, 1);
  versionRow->addWidget(NewButton(this, ids::kReadVersion, "读版本"));

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(11, 8, 11, 8);
  page->addWidget(group);
  page->addLayout(versionRow);
  // The only stretch in this column, so the record list takes the height left over by the group
  // and the version row.
  page->addWidget(
      CreateRecordList(tarnwick::record_columns::kAngle, tarnwick::record_columns::kAngleAlignment),
      1);

  // Comes last because the chain names the buttons and the record list, which exist only once the
  // code above has run. The order is the fields row by row, then Write and Read, the version row
  // and the list.
  tarnwick::SetTabChain({radio_.frequency, radio_.breathing, radio_.nodeAddress,
                         radio_.networkAddress, deviation_, Control(ids::kWrite),
                         Control(ids::kRead), version_, Control(ids::kReadVersion), Records()});
}

// The deviation is passed on as the text in the box, not as a number, so an empty box reaches the
// encoder as an empty string.
tarnwick::AngleControls CDialog_Angle::ReadControls() const {
  const tarnwick::RadioControls radio = radio_.Read();
  tarnwick::AngleControls c;
  c.frequency = radio.frequency;
  c.breathingEntry = radio.breathingEntry;
  c.nodeAddress = radio.nodeAddress;
  c.networkAddress = radio.networkAddress;
  c.deviation = deviation_->text().toStdString();
  return c;
}

// An absent payload differs from an empty one: the read commands pass none at all. Nothing is
// returned, so callers carry on alike whether or not a frame went out.
void CDialog_Angle::Send(std::uint8_t frameCode,
                         std::optional<std::span<const std::uint8_t>> payload) {
  tarnwick::SendIfOpen(tarnwick::frame_type::kAngle, frameCode, payload);
}

void CDialog_Angle::OnWrite() {
  const auto payload = tarnwick::EncodeAngleWrite(ReadControls());
  if (const tarnwick::EncodeError* error = tarnwick::ErrorOf(payload)) {
    // Nothing goes out, so no reply is awaited and the status pane keeps what it had.
    message_.WarnEncodeError(this, *error);
    if (QWidget* field = Control(error->control)) field->setFocus();  // where to correct it
    return;
  }
  // The payload holds either bytes or an error, so it may be dereferenced only here, after the
  // error branch has returned.
  Send(code::kWriteConfig, *tarnwick::ValueOf(payload));
  emit statusText(QStringLiteral("...."));
}

// Needs no check of the fields, since nothing from them is sent.
void CDialog_Angle::OnRead() {
  Send(code::kReadConfig);
  emit statusText(QStringLiteral("...."));
}

// Unlike the other two buttons this leaves the status text alone; the emptied version box is the
// sign that a new answer is due.
void CDialog_Angle::OnReadVersion() {
  version_->clear();  // also with the port closed: an old version must not pass for the new
  Send(code::kReadVersion);
}
