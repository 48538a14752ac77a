#include "link/com_names.h"

#include "link/config_folder.h"
#include "ports/com_numbers.h"
#include "ports/device_tree.h"
#include "ports/port_list.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tarnwick {

namespace fs = std::filesystem;

std::string PortsFolder() {
  if (const char* dir = std::getenv("TARNWICK_PORTS_DIR"); dir && *dir) return dir;
  const std::string folder = ConfigFolder();
  return folder.empty() ? folder : folder + "/ports";
}

std::string ComDevicePath(int n) {
  if (n < 1 || n > kMaxComNumber) return {};
  if (const std::string folder = PortsFolder(); !folder.empty()) {
    const fs::path link = fs::path(folder) / ("com" + std::to_string(n));
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(link, ec))) return link.string();
  }
  // A USB adapter under the number it was given, wherever it is plugged in now.
  if (n >= kFirstAssignedCom) {
    const auto tree = MakeSystemDeviceTree();
    return AssignedComDevice(n, *tree, DefaultComNumbersPath());
  }
  // A fixed table, so a COM number never moves when other devices come and go.
  struct Range {
    int first;
    const char* prefix;
  };
  static constexpr Range kTable[] = {{1, "/dev/ttyS"}, {33, "/dev/ttyUSB"}, {65, "/dev/ttyACM"}};
  for (const Range& r : kTable) {
    if (n >= r.first && n < r.first + 32) return r.prefix + std::to_string(n - r.first);
  }
  return {};
}

PortPlaces SystemPortPlaces() {
  return {PortsFolder(), DefaultComNumbersPath()};
}

std::string ComDeviceTarget(int n) {
  const std::string path = ComDevicePath(n);
  if (path.empty()) return {};
  std::error_code ec;
  const fs::path target = fs::canonical(path, ec);
  return ec ? path : target.string();
}

}  // namespace tarnwick
