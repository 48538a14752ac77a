#include "sim/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarnwick::sim {

std::string WriteImageFile(const std::string& path, std::span<const std::uint8_t> image) {
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return temp + ": " + std::strerror(errno);
  errno = 0;
  const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  int error = written ? 0 : (errno ? errno : EIO);
  if (std::fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
  if (error != 0) {
    std::remove(temp.c_str());
    return temp + ": " + std::strerror(error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    std::remove(temp.c_str());
    return path + ": " + std::strerror(e);
  }
  return {};
}

}  // namespace tarnwick::sim
