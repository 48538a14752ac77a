#pragma once
// Where the program keeps its files: one folder, ~/.config/tarnwick/ ($XDG_CONFIG_HOME when
// set), holding the settings file tarnwick.ini and the ports folder ports/.
#include <string>

namespace tarnwick {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty when neither is set.
std::string ConfigRoot();
// ConfigRoot()/tarnwick; empty when there is no root.
std::string ConfigFolder();

}  // namespace tarnwick
