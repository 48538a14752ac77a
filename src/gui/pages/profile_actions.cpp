/*
 * Carries a page's settings into a profile file and back. Save collects the sides through the
 * section reader into a Profile and writes it out. Load reads a file, lets ApplyProfile check and
 * fill the controls, and only then takes over the file's name and expected version, which the next
 * Save writes again. Both report their outcome through Show, while an empty path from the chooser
 * ends either one silently.
 */
#include "pages/profile_actions.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <vector>

#include "pages/field_widget.h"
#include "pages/sensor_page.h"
#include "profile/profile_json.h"
#include "protocol/field_schema.h"
#include "widgets/core_text.h"
#include "widgets/dialog_folder.h"
#include "widgets/file_warnings.h"
#include "widgets/program_title.h"

namespace tarnwick {
namespace {

// A value of the profile that no control of the page takes: %1 its key, %2 the value.
constexpr char kNotShownFormat[] = QT_TRANSLATE_NOOP("core", "配置文件的 %1 无法在页面上显示：%2");

// The order also decides which refusal is reported: ApplyProfile stops at the first value that
// does not fit, so one on the Lora side hides one on the NB side.
constexpr RadioSide kSides[] = {RadioSide::Lora, RadioSide::Nb};

// A value on its way into a control, once every value is known to fit.
struct Change {
  // Points at the element SectionFields handed out, which has to stay alive until ApplyProfile's
  // second pass.
  const SettingField* field;
  QWidget* control;
  QString text;
};

}  // namespace

ProfileActions::ProfileActions(SensorPage& page, TerminalKind kind, SectionReader reader)
    : QObject(&page),
      page_(page),
      kind_(kind),
      readSection_(std::move(reader)),
      save_(new QAction(tr(kSaveProfileText), this)),
      load_(new QAction(tr(kLoadProfileText), this)),
      station_(new QAction(tr(kStationActionText), this)) {
  choosePath_ = [this](QWidget* parent, FileMode mode) {
    const bool saving = mode == FileMode::Save;
    QFileDialog dialog(parent, tr(saving ? kSaveProfileText : kLoadProfileText), QString(),
                       tr(kProfileFilter));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets this one: "hall" becomes "hall.json".
    dialog.setDefaultSuffix(QStringLiteral("json"));
    return DialogFolder(Setting::ProfileFolder).Exec(dialog);
  };
  showMessage_ = [](QWidget* parent, bool ok, const QString& text) {
    const QString title = QString::fromUtf8(kProgramTitle);
    if (ok) {
      QMessageBox::information(parent, title, text, QMessageBox::Ok);
    } else {
      QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    }
  };
  connect(save_, &QAction::triggered, this, &ProfileActions::Save);
  connect(load_, &QAction::triggered, this, &ProfileActions::Load);
  connect(station_, &QAction::triggered, this, &ProfileActions::stationRequested);
  // Edits and the record list keep their own menus; the background offers these.
  page.addAction(save_);
  page.addAction(load_);
  page.addAction(station_);
  // With this policy Qt builds the menu from the page's own actions in the order they were added:
  // save, load, station.
  page.setContextMenuPolicy(Qt::ActionsContextMenu);
}

Profile ProfileActions::ReadProfile() const {
  Profile profile;
  profile.kind = kind_;
  profile.name = name_;
  profile.expectedVersion = expectedVersion_;
  for (RadioSide side : kSides) {
    // A side the kind lacks keeps an empty section, which ApplyProfile skips.
    if (HasSide(kind_, side)) profile.Section(side) = readSection_(side);
  }
  return profile;
}

Result<void, ProfileError> ProfileActions::ApplyProfile(const Profile& profile) {
  // Every value is checked against its control first, so that a refusal changes nothing.
  std::vector<Change> changes;
  for (RadioSide side : kSides) {
    const std::optional<FieldValues>& section = profile.Section(side);
    if (!section) continue;
    for (const SettingField& field : SectionFields(kind_, side)) {
      const auto it = section->find(field.key);
      // A key missing from the section is no error here; its control keeps what it holds.
      if (it == section->end()) continue;
      // This is nullptr when no widget is bound to the key, and FieldFits is the one check between
      // that and PutFieldValue.
      QWidget* control = page_.FieldWidget(side, field.key);
      const QString text = QString::fromStdString(it->second);
      if (!FieldFits(field, control, text)) {
        std::string key(field.key);
        // A kind with an NB side gets the side's name and a dot before the key, so the message
        // tells which section is meant; otherwise the key stands alone.
        if (HasSide(kind_, RadioSide::Nb)) key = std::string(SideName(side)) + "." + key;
        return ProfileError{key,
                            0,
                            {kNotShownFormat, {key, it->second}},
                            key + ": the page has no control that takes \"" + it->second + "\""};
      }
      changes.push_back({&field, control, text});
    }
  }
  for (const Change& change : changes) PutFieldValue(*change.field, change.control, change.text);
  return {};
}

void ProfileActions::Save() {
  const QString path = choosePath_(&page_, FileMode::Save);
  if (path.isEmpty()) return;
  // The controls are read after the dialog has closed, so the file holds what they show at that
  // moment. encodeName turns the path into the 8-bit form that file system calls take.
  const auto saved = SaveProfile(QFile::encodeName(path).toStdString(), ReadProfile());
  if (!saved.ok()) {
    Show(false, CoreText(saved.error().message));
    return;
  }
  Show(true, tr(kProfileSavedText));
}

void ProfileActions::Load() {
  const QString path = choosePath_(&page_, FileMode::Open);
  if (path.isEmpty()) return;
  const auto loaded = LoadProfile(QFile::encodeName(path).toStdString(), kind_);
  if (!loaded.ok()) {
    Show(false, CoreText(loaded.error().message));
    return;
  }
  const Profile& profile = loaded.value().profile;
  if (const auto applied = ApplyProfile(profile); !applied.ok()) {
    Show(false, CoreText(applied.error().message));
    return;
  }
  // Set only after ApplyProfile succeeded, so a refused file leaves the earlier name and version
  // in place for the next save. A file without them clears the kept ones.
  name_ = profile.name;
  expectedVersion_ = profile.expectedVersion;
  const std::vector<CoreMessage>& warnings = loaded.value().warnings;
  for (const CoreMessage& warning : warnings) {
    const LogText line = WarningLogLine(warning);
    emit logLine(LogSeverity::Normal, line.shown, line.source);
  }
  const QString done = tr(kProfileLoadedText);
  // Warnings do not turn the load into a failure: ok stays true and they follow the success text
  // on a new line.
  Show(true, warnings.empty() ? done : done + QLatin1Char('\n') + WarningsText(warnings));
}

void ProfileActions::Show(bool ok, const QString& text) const {
  showMessage_(&page_, ok, text);
}

}  // namespace tarnwick
