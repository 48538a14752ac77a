#pragma once
// "保存配置" and "载入配置" of a sensor page: its settings written to a settings file and read
// back into its controls. Both actions sit in the page's context menu (a right click on the
// page's background), next to "产线模式", which asks the view to open the production station
// for the page. The file dialog and the message box are replaceable for tests.
//
// A file that is refused (another kind, a mistyped or out-of-range value) changes nothing on the
// page; a save whose values would not encode writes nothing. A setting the file lacks takes the
// page's default: the success message and the log name it.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "decode/effects.h"
#include "kind/kind_table.h"
#include "profile/profile.h"
#include "profile/profile_error.h"
#include "protocol/field_values.h"

class QAction;
class QWidget;

namespace tarnwick {

class SensorPage;

inline constexpr char kSaveProfileText[] =
    QT_TRANSLATE_NOOP("tarnwick::ProfileActions", "保存配置");
inline constexpr char kLoadProfileText[] =
    QT_TRANSLATE_NOOP("tarnwick::ProfileActions", "载入配置");
inline constexpr char kStationActionText[] =
    QT_TRANSLATE_NOOP("tarnwick::ProfileActions", "产线模式");
inline constexpr char kProfileSavedText[] =
    QT_TRANSLATE_NOOP("tarnwick::ProfileActions", "保存配置成功!");
inline constexpr char kProfileLoadedText[] =
    QT_TRANSLATE_NOOP("tarnwick::ProfileActions", "载入配置成功!");
inline constexpr char kProfileFilter[] =
    QT_TRANSLATE_NOOP("tarnwick::ProfileActions", "配置文件 (*.json)");

class ProfileActions : public QObject {
  Q_OBJECT
 public:
  // One radio side's controls by key, as the side's encoder takes them.
  using SectionReader = std::function<FieldValues(RadioSide side)>;
  enum class FileMode { Save, Open };
  // The chosen file's full path, or an empty string when the user cancels.
  using PathChooser = std::function<QString(QWidget* parent, FileMode mode)>;
  // The outcome the user must see.
  using MessageSink = std::function<void(QWidget* parent, bool ok, const QString& text)>;

  // Adds both actions to `page`'s context menu; `page` owns this object.
  ProfileActions(SensorPage& page, TerminalKind kind, SectionReader reader);

  [[nodiscard]] TerminalKind Kind() const { return kind_; }
  [[nodiscard]] QAction* SaveAction() const { return save_; }
  [[nodiscard]] QAction* LoadAction() const { return load_; }
  [[nodiscard]] QAction* StationAction() const { return station_; }

  void SetPathChooser(PathChooser chooser) { choosePath_ = std::move(chooser); }
  void SetMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }

  // The page's settings, every side its kind has, unchecked. The name and expected version of
  // the file loaded last are kept, since the page has no controls for them.
  [[nodiscard]] Profile ReadProfile() const;

  // Every control of the sides the profile holds takes its value; a side the profile lacks is
  // left as it is. When a value has no control to take it, nothing changes.
  [[nodiscard]] Result<void, ProfileError> ApplyProfile(const Profile& profile);

  // The actions' handlers. A cancelled dialog does nothing.
  void Save();
  void Load();

 signals:
  // "产线模式" was chosen on the page.
  void stationRequested();
  // A line for the log: `text` as the window shows it, `source` its Chinese for the journal.
  void logLine(tarnwick::LogSeverity severity, const QString& text, const QString& source);

 private:
  void Show(bool ok, const QString& text) const;

  SensorPage& page_;
  TerminalKind kind_;
  SectionReader readSection_;
  QAction* save_;
  QAction* load_;
  QAction* station_;
  PathChooser choosePath_;
  MessageSink showMessage_;
  std::optional<std::string> name_;
  std::optional<std::string> expectedVersion_;
};

}  // namespace tarnwick
