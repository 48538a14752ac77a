#pragma once
// Helpers for the sensor pages' Qt tests: buttons and fields found the way a user (or a screen
// reader) finds them, hex frames, a private settings file, and a message hook.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "pages/page_message.h"
#include "pages/page_settings.h"
#include "pages/sensor_page.h"
#include "widgets/record_list_model.h"

namespace tarnwick::testing {

inline QLineEdit* Edit(const SensorPage& page, int id) {
  return qobject_cast<QLineEdit*>(page.Control(id));
}
inline QComboBox* Combo(const SensorPage& page, int id) {
  return qobject_cast<QComboBox*>(page.Control(id));
}

// The command a page reported sent (a commandSent signal caught by a spy).
inline const PageCommand* SentCommand(const QList<QVariant>& signal) {
  return signal[0].value<const PageCommand*>();
}
// How many of the caught commands put "...." into the status pane while their answer is awaited.
inline int AwaitingMarks(const QSignalSpy& sent) {
  int marks = 0;
  for (const QList<QVariant>& signal : sent) marks += SentCommand(signal)->showsAwaiting ? 1 : 0;
  return marks;
}

// A record row without its upload time, which is the clock's.
inline std::vector<QString> RowWithoutTime(const RecordListModel& model, int row) {
  std::vector<QString> cells = model.Row(row);
  cells.erase(cells.begin() + 1);
  return cells;
}

using Bytes = std::vector<std::uint8_t>;

// "5E FF 0A" -> {0x5E, 0xFF, 0x0A}.
inline std::vector<std::uint8_t> Hex(const QString& text) {
  std::vector<std::uint8_t> out;
  for (const QString& byte : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    out.push_back(static_cast<std::uint8_t>(byte.toUInt(nullptr, 16)));
  }
  return out;
}

// The nth push button of `page` whose text is `text` (the smoke page has two "Write").
inline QPushButton* ButtonByText(const QWidget& page, const QString& text, int nth = 0) {
  for (QPushButton* b : page.findChildren<QPushButton*>()) {
    if (b->text() == text && nth-- == 0) return b;
  }
  return nullptr;
}

// The text of the label that names `field`, or a null string.
inline QString LabelOf(const QWidget& page, const QWidget* field) {
  for (QLabel* label : page.findChildren<QLabel*>()) {
    if (label->buddy() == field) return label->text();
  }
  return {};
}

// The program's settings file redirected to a folder of the test's own, so tests neither read
// nor change the user's settings. Construct before any page.
class SettingsSandbox {
 public:
  SettingsSandbox() : oldRoot_(qgetenv("XDG_CONFIG_HOME")) {
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
  }
  ~SettingsSandbox() {
    if (oldRoot_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", oldRoot_);
    }
  }
  SettingsSandbox(const SettingsSandbox&) = delete;
  SettingsSandbox& operator=(const SettingsSandbox&) = delete;

  // Written the way Qt writes INI files (quoted, escaped), which the program reads as well.
  void Set(const QString& key, const QString& value) {
    QSettings s(FindProgramSettings().path, QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
  }
  void Clear() {
    QSettings s(FindProgramSettings().path, QSettings::IniFormat);
    s.clear();
    s.sync();
  }
  QString Folder() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
  QByteArray oldRoot_;
};

// Records the warnings a page would show, instead of showing a modal box.
struct MessageRecorder {
  QStringList texts;
  void Install(PageMessage& message) {
    message.SetHook([this](const QString&, const QString& text) { texts << text; });
  }
};

}  // namespace tarnwick::testing
