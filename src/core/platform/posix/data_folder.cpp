#include "results/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tarnwick {

std::string DataRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share";
  }
  return {};
}

int CreatePrivateFolders(const std::string& folder) {
  if (folder.empty()) return 0;
  // Each prefix ending before a slash, then the whole path; existing ones are left as they are.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      return errno;
    }
    if (end == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int CreatePrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  // Something is there already (a file, a folder): opening it tells what it is.
  if (fd < 0) return errno == EEXIST || errno == EISDIR ? 0 : errno;
  ::close(fd);
  return 0;
}

}  // namespace tarnwick
