#include "settings/settings_file.h"

#include <filesystem>
#include <system_error>

#include "link/config_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  // A dangling link is there too: it is reported rather than passed over for the old file.
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

SettingsFile SettingsFileAt(std::string path) {
  SettingsFile file;
  file.path = std::move(path);
  if (file.path.empty()) return file;
  file.exists = Exists(file.path);
  // Reading a pipe or a device would block start-up, and a folder holds no settings. A link
  // that leads nowhere reads as a missing file.
  std::error_code error;
  const fs::file_status status = fs::status(file.path, error);
  file.usable = !fs::exists(status) || fs::is_regular_file(status);
  return file;
}

SettingsFile FindSettingsFile() {
  const std::string root = ConfigRoot();
  if (root.empty()) return {};
  const std::string current = root + "/tarnwick/tarnwick.ini";
  const std::string old = root + "/Tarnwick/tarnwick.ini";
  return SettingsFileAt(!Exists(current) && Exists(old) ? old : current);
}

}  // namespace tarnwick
