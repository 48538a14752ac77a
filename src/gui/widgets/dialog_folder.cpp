#include "widgets/dialog_folder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <string>

#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace tarnwick {
namespace {

std::string Remembered(const SettingsFile& file, Setting purpose) {
  const ProgramSettings settings = ReadSettingsFile(file).settings;
  const auto it = settings.dialogFolders.find(purpose);
  return it == settings.dialogFolders.end() ? std::string() : it->second;
}

}  // namespace

DialogFolder::DialogFolder(Setting purpose) : purpose_(purpose) {}

DialogFolder::DialogFolder(Setting purpose, std::string path)
    : purpose_(purpose), path_(std::move(path)) {}

SettingsFile DialogFolder::File() const {
  // Looked at on each use: the file may have come or gone since the window opened.
  return path_ ? SettingsFileAt(*path_) : FindSettingsFile();
}

QString DialogFolder::Start() const {
  const std::string folder = Remembered(File(), purpose_);
  if (!folder.empty()) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(folder));
    if (QFileInfo(path).isDir()) return path;
  }
  return QDir::currentPath();
}

void DialogFolder::Remember(const QString& chosenFile) const {
  if (chosenFile.isEmpty()) return;
  const QString folder = QFileInfo(chosenFile).absolutePath();
  const std::string value = QFile::encodeName(folder).toStdString();
  const SettingsFile file = File();
  if (Remembered(file, purpose_) == value) return;
  // Not remembering is no reason to trouble the user: the next dialog starts where it did.
  (void)StoreSetting(file, purpose_, value);
}

QString DialogFolder::Exec(QFileDialog& dialog, const QString& fileName) const {
  dialog.setDirectory(Start());
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QString chosen = dialog.selectedFiles().value(0);
  Remember(chosen);
  return chosen;
}

}  // namespace tarnwick
