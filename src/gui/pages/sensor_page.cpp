/*
 * Moves values between a page's widgets and the commands, read-backs and profiles that use them.
 * Widgets are found by control id; BindFields resolves each setting to its widget once, and
 * ReadValues, ShowValues and the profile actions then go through that map. A derived page must
 * build its controls before calling AddProfileActions or ConnectCommands, since both look widgets
 * up by name. Commands go through RunCommand, which clears old answers, sends, and reports the
 * result with commandSent.
 */
#include "pages/sensor_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "kind/kind_table.h"
#include "pages/field_controls.h"
#include "pages/field_widget.h"
#include "pages/page_controls.h"
#include "pages/page_settings.h"
#include "protocol/frame_types.h"
#include "protocol/side_encoder.h"
#include "widgets/ip_address_edit.h"
#include "widgets/log_text.h"
#include "widgets/record_list.h"
#include "widgets/record_list_columns.h"

namespace tarnwick {
namespace {

bool CarriesGuard(TerminalKind kind) {
  for (const PageCommand& command : CommandsOf(kind)) {
    if (command.guard != CommandGuard::None) return true;
  }
  return false;
}

}  // namespace

// The result of FindKindByPage is dereferenced directly, so page must have a row in the kind
// table.
SensorPage::SensorPage(Page page, CommandSink& sink, QWidget* parent)
    : QWidget(parent), sink_(sink), page_(page), kind_(FindKindByPage(page)->kind) {
  // For a kind without guarded commands the guard values are not loaded and guards_ keeps its
  // defaults.
  if (CarriesGuard(kind_)) guards_ = LoadGuardValues();
}

void SensorPage::AddProfileActions(TerminalKind kind) {
  // Comes first because the reader below and ApplyProfile find their widgets through the map this
  // fills.
  BindFields(kind);
  profiles_ = new ProfileActions(*this, kind, [this](RadioSide side) { return ReadValues(side); });
  connect(profiles_, &ProfileActions::logLine, this, &SensorPage::logLine);
}

void SensorPage::ConnectCommands() {
  for (const PageCommand& command : CommandsOf(kind_)) {
    if (command.op == CommandOp::Write) continue;
    auto* button = qobject_cast<QAbstractButton*>(Control(command.button));
    Q_ASSERT(button);
    // The lambda keeps the row's address and commandSent passes it on, so the table behind
    // CommandsOf must outlive the page.
    connect(button, &QAbstractButton::clicked, this, [this, row = &command] { RunCommand(*row); });
  }
}

const PageCommand& SensorPage::Command(CommandOp op, RadioSide side) const {
  const PageCommand* command = FindCommand(kind_, side, op);
  Q_ASSERT(command);
  return *command;
}

void SensorPage::RunCommand(const PageCommand& command,
                            std::optional<std::span<const std::uint8_t>> payload) {
  Q_ASSERT(command.kind == kind_);
  // Also with the port closed: an old value must not pass for the answer to this command.
  for (int box : command.empties) {
    // An entry of 0 names no box and is skipped, as is a control that is not a line edit.
    if (auto* edit = qobject_cast<QLineEdit*>(box ? Control(box) : nullptr)) edit->clear();
  }
  // Only an absent payload is replaced by the guard's bytes; an empty span passed on purpose is
  // sent as it is.
  if (!payload) payload = GuardPayload(command.guard, guards_);
  const SendResult result = sink_.Send(FrameTypeOf(command.kind), command.code, payload);
  // Emitted whatever the result, so a failed send reaches the view too.
  emit commandSent(&command, result);
}

QWidget* SensorPage::Control(int id) const {
  // Searches the whole widget tree below the page and returns a single match, so an id may be used
  // only once per page: 1011 finds the widget named "1011".
  return findChild<QWidget*>(QString::number(id));
}

void SensorPage::BindFields(TerminalKind kind) {
  kind_ = kind;
  // Keeps widgets bound for an earlier kind from staying in the map when this runs again.
  fields_.clear();
  for (RadioSide side : {RadioSide::Lora, RadioSide::Nb}) {
    for (const SettingField& field : SectionFields(kind, side)) {
      // An id of 0 or a control the page did not build leaves the setting out of the map, and
      // FieldWidget then answers nullptr for it.
      if (const int id = FieldControl(kind, side, field.key)) {
        if (QWidget* widget = Control(id)) fields_[{side, std::string(field.key)}] = widget;
      }
    }
  }
  const auto box = [this](int id) { return id ? Control(id) : nullptr; };
  // The order Lora, NB is what ShowVersion's index relies on. A page without such a box gets
  // nullptr here, which SetWidgetText turns into a no-op.
  versionBoxes_ = {box(VersionBoxControl(page_, RadioSide::Lora)),
                   box(VersionBoxControl(page_, RadioSide::Nb))};
  signalBox_ = box(SignalBoxControl(page_));
}

QWidget* SensorPage::FieldWidget(RadioSide side, std::string_view key) const {
  const auto it = fields_.find(std::pair<RadioSide, std::string>(side, key));
  return it == fields_.end() ? nullptr : it->second;
}

FieldValues SensorPage::ReadValues(RadioSide side) const {
  FieldValues values;
  for (const SettingField& field : SectionFields(kind_, side)) {
    // A setting without a widget is left out of the result instead of being given as an empty
    // value.
    if (const QWidget* widget = FieldWidget(side, field.key)) {
      values.emplace(field.key, FieldValue(field, widget).toStdString());
    }
  }
  return values;
}

EncodeResult<Payload> SensorPage::EncodeWrite(RadioSide side) const {
  return EncodeSide(kind_, side, ReadValues(side));
}

void SensorPage::ShowValues(RadioSide side, const FieldValues& values) {
  for (const auto& [key, value] : values) {
    const SettingField* field = FindField(kind_, side, key);
    QWidget* widget = FieldWidget(side, key);
    if (field && widget) PutFieldValue(*field, widget, QString::fromStdString(value));
  }
}

void SensorPage::ShowVersion(RadioSide side, const QString& text) {
  SetWidgetText(versionBoxes_[side == RadioSide::Nb ? 1 : 0], text);
}

void SensorPage::ShowSignal(const QString& text) {
  SetWidgetText(signalBox_, text);
}

bool SensorPage::SetControlText(int id, const QString& text) {
  return SetWidgetText(Control(id), text);
}

// qobject_cast gives nullptr for a null widget as well, so a missing control falls through to
// false. QPlainTextEdit does not derive from QTextEdit, hence a branch for each.
bool SensorPage::SetWidgetText(QWidget* w, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->setPlainText(text);
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    rich->setPlainText(text);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  } else {
    return false;
  }
  return true;
}

bool SensorPage::SelectComboEntry(int id, int index) {
  auto* combo = qobject_cast<QComboBox*>(Control(id));
  if (!combo) return false;
  // With 5 entries, 0 to 4 are selected as given, while 5 or -3 becomes -1, which clears the
  // selection and avoids showing a stale entry as the answer.
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  return true;
}

bool SensorPage::SetChecked(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (!button || !button->isCheckable()) return false;
  // An exclusive group refuses to clear its checked button; the reply says what to show, so
  // exclusivity is suspended for the one change.
  QButtonGroup* group = button->group();
  const bool groupExclusive = group && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  // Auto-exclusivity works among sibling buttons even without a group, so it has to be lifted
  // separately.
  button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(autoExclusive);
  // Restored only if it was on before; doing it unconditionally would make a non-exclusive group
  // exclusive.
  if (groupExclusive) group->setExclusive(true);
  return true;
}

bool SensorPage::SetIpAddress(int id, const std::array<std::uint8_t, 4>& fields) {
  auto* ip = qobject_cast<IpAddressEdit*>(Control(id));
  if (!ip) return false;
  ip->SetFields(fields);
  return true;
}

// Reads the same widget kinds that SetWidgetText writes, so a kind added to one belongs in the
// other.
QString SensorPage::ControlText(int id) const {
  QWidget* w = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
  if (auto* rich = qobject_cast<QTextEdit*>(w)) return rich->toPlainText();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return {};
}

bool SensorPage::IsChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  return button && button->isChecked();
}

void SensorPage::InsertRecord(const std::vector<std::string>& cells, std::uint32_t words) {
  if (records_) records_->Model().Queue(cells, words);
}

void SensorPage::ClearRecords() {
  if (records_) records_->Model().Clear();
}

void SensorPage::ApplySettings(const AppSettings&) {}

FirmwareDialog* SensorPage::OwnUpgrade() const {
  return nullptr;
}

void SensorPage::EnableExport() {}

// Collected anew on each call and including buttons in nested widgets. A page with push buttons
// that do not talk to the terminal has to override this to keep them usable.
std::vector<QPushButton*> SensorPage::StationLockedButtons() const {
  const QList<QPushButton*> buttons = findChildren<QPushButton*>();
  return {buttons.begin(), buttons.end()};
}

// Until this has run records_ is nullptr, and InsertRecord and ClearRecords do nothing.
RecordList* SensorPage::CreateRecordList(TerminalKind kind) {
  records_ = new RecordList(record_columns::Of(kind), record_columns::AlignmentOf(kind), this);
  connect(records_, &RecordList::clearRecordsRequested, this, &SensorPage::clearRecordsRequested);
  // Passing this as the context ends the connection with the page, so the lambda cannot run on a
  // destroyed one.
  connect(&records_->Model(), &RecordListModel::oldestRowsDropped, this, [this](qulonglong limit) {
    const LogText line =
        LogText::Translated("tarnwick::RecordList", kOldestRecordsDroppedText).arg(limit);
    emit logLine(LogSeverity::Normal, line.shown, line.source);
  });
  return records_;
}

}  // namespace tarnwick
