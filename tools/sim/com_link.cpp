/*
 * Keeps one symbolic link in the ports folder and remembers the path and target it was made with,
 * so that it can be recognised when it is taken down. The path is stored only once the new link
 * exists, so after a failed install there is nothing to remove.
 */
#include "sim/com_link.h"

#include <filesystem>
#include <system_error>

#include "link/com_names.h"

namespace tarnwick::sim {

namespace fs = std::filesystem;

std::string ComLink::Install(int n, const std::string& target) {
  Remove();
  const std::string folder = PortsFolder();
  if (folder.empty()) return "no ports folder: neither TARNWICK_PORTS_DIR nor HOME is set";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return folder + ": " + ec.message();
  const fs::path link = fs::path(folder) / ("com" + std::to_string(n));
  // Looks at the link itself, not its target, so a dangling link still counts as existing and is
  // replaced.
  const fs::file_status status = fs::symlink_status(link, ec);
  if (fs::exists(status)) {
    // Only a link is ours to replace; a real file of that name belongs to someone else.
    if (!fs::is_symlink(status)) return link.string() + ": exists and is not a link";
    fs::remove(link, ec);
    if (ec) return link.string() + ": " + ec.message();
  }
  fs::create_symlink(target, link, ec);
  if (ec) return link.string() + ": " + ec.message();
  path_ = link.string();
  target_ = target;
  return {};
}

void ComLink::Remove() {
  if (path_.empty()) return;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path_, ec)) && fs::read_symlink(path_, ec) == target_) {
    fs::remove(path_, ec);
  }
  // Forgotten even if the removal failed, so a second call does nothing.
  path_.clear();
  target_.clear();
}

}  // namespace tarnwick::sim
