#pragma once
// Where the program keeps the data it gathers (as opposed to its settings): one folder,
// ~/.local/share/tarnwick/ ($XDG_DATA_HOME when set; %LOCALAPPDATA%\tarnwick on Windows), holding
// the results database.
#include <string>

namespace tarnwick {

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty when neither is
// set.
std::string DataRoot();
// DataRoot()/tarnwick; empty when there is no root.
std::string DataFolder();
// DataFolder()/results.sqlite; empty when there is no root.
std::string DefaultResultsPath();

// Creates `folder` and any missing folder above it, each with mode 0700 (the data is the
// user's own). Returns 0, or the errno of the step that failed.
int CreatePrivateFolders(const std::string& folder);
// Creates the empty file `path` with mode 0600 unless something is there already (a link is
// never followed to make one). Returns 0, or the errno of the failure.
int CreatePrivateFile(const std::string& path);

}  // namespace tarnwick
