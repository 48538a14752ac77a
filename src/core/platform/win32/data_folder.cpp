#include "results/data_folder.h"

#include <cerrno>
#include <cstdlib>

#include "wide_text.h"

namespace tarnwick {

namespace {

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(win32::Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The user's local application data (%LOCALAPPDATA%): the results stay on this machine, as
// they do in ~/.local/share elsewhere.
std::string DataRoot() {
  if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) return local;
  return {};
}

// The folders inherit the permissions of the user's profile, which only the user may read.
int CreatePrivateFolders(const std::string& folder) {
  if (folder.empty()) return 0;
  for (std::size_t end = folder.find_first_of("/\\", 1);;
       end = folder.find_first_of("/\\", end + 1)) {
    const std::string part = folder.substr(0, end);
    // "C:" and "\\server\share" are no folders to make.
    const bool makeable = !part.empty() && part.back() != '/' && part.back() != '\\' &&
                          part.back() != ':' && part.rfind("\\\\", 0) != 0;
    if (makeable && !::CreateDirectoryW(win32::Wide(part).c_str(), nullptr)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_ALREADY_EXISTS && !IsFolder(part)) return win32::ErrnoOf(error);
    }
    if (end == std::string::npos) break;
  }
  if (::GetFileAttributesW(win32::Wide(folder).c_str()) == INVALID_FILE_ATTRIBUTES) {
    return win32::ErrnoOf(::GetLastError());
  }
  return IsFolder(folder) ? 0 : ENOTDIR;
}

int CreatePrivateFile(const std::string& path) {
  const HANDLE file = ::CreateFileW(win32::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Something is there already (a file, a folder): opening it tells what it is.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || IsFolder(path)) return 0;
    return win32::ErrnoOf(error);
  }
  ::CloseHandle(file);
  return 0;
}

}  // namespace tarnwick
