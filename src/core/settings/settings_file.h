#pragma once
// Where the program's settings file is: tarnwick.ini in the program's folder
// (~/.config/tarnwick/, see link/config_folder.h; tests point $XDG_CONFIG_HOME elsewhere). The
// file of older versions, ~/.config/Tarnwick/tarnwick.ini, is read while the new one does not
// exist.
#include <string>

namespace tarnwick {

struct SettingsFile {
  std::string path;     // empty: no home folder, nothing to read
  bool exists = false;  // something is there (a dangling link counts)
  bool usable = true;   // false: something other than a regular file is in its place
};

// The file the program reads by default.
[[nodiscard]] SettingsFile FindSettingsFile();

// The file at `path`, as the user named it.
[[nodiscard]] SettingsFile SettingsFileAt(std::string path);

}  // namespace tarnwick
