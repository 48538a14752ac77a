#pragma once
// Where the program keeps its files: one folder, ~/.config/tarnwick/ ($XDG_CONFIG_HOME when
// set; %APPDATA%\tarnwick on Windows), holding the settings file tarnwick.ini and the ports
// folder ports/ (not on Windows, where the COM names are the system's own).
#include <string>

namespace tarnwick {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty when neither is set.
std::string ConfigRoot();
// ConfigRoot()/tarnwick; empty when there is no root.
std::string ConfigFolder();

}  // namespace tarnwick
