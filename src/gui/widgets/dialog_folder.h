#pragma once
// Where a file dialog starts: the folder in which the user last chose a file of the same kind
// (profiles, per-unit lists, firmware images, workbooks, logs), kept in the program's settings
// file across runs under the kind's key (core's settings/setting_table.h, the Folder settings).
// A remembered folder that is gone, or none, gives the working directory.
#include <QString>
#include <optional>
#include <string>

#include "settings/setting_table.h"
#include "settings/settings_file.h"

class QFileDialog;

namespace tarnwick {

class DialogFolder {
 public:
  // `purpose`: one of the Folder settings. Reads and writes the program's settings file.
  explicit DialogFolder(Setting purpose);
  // The same over the settings file at `path`.
  DialogFolder(Setting purpose, std::string path);

  // The remembered folder while it is one; the working directory otherwise.
  [[nodiscard]] QString Start() const;

  // Keeps the folder of `chosenFile` for the next dialog of this purpose. A folder too long to
  // be kept, or a settings file that cannot be written, leaves the one remembered before.
  void Remember(const QString& chosenFile) const;

  // Opens `dialog` in the start folder, `fileName` filled in (for a save dialog), and remembers
  // the folder of the file chosen. The chosen file's path; empty when the user cancels.
  QString Exec(QFileDialog& dialog, const QString& fileName = {}) const;

 private:
  [[nodiscard]] SettingsFile File() const;

  Setting purpose_;
  std::optional<std::string> path_;  // none: the program's settings file
};

}  // namespace tarnwick
