/*
 * Keeps images in a map and acts as an image source over it. Open stores only the path, and ReadAt
 * looks the image up again on each call, so a change made by Put, Remove, Truncate or FailReads
 * reaches an image that is already open.
 */
#include "upgrade/memory_image_source.h"

#include <algorithm>

namespace tarnwick {

void MemoryImageSource::Put(const std::string& path, std::vector<std::uint8_t> bytes) {
  // Replaces the whole entry, so a read failure set earlier for this path goes too.
  images_[path] = Image{std::move(bytes), {}};
}

void MemoryImageSource::Remove(const std::string& path) {
  images_.erase(path);
}

void MemoryImageSource::Truncate(const std::string& path, std::size_t size) {
  if (auto it = images_.find(path); it != images_.end() && it->second.bytes.size() > size) {
    it->second.bytes.resize(size);
  }
}

void MemoryImageSource::FailReads(const std::string& path, std::string reason) {
  if (auto it = images_.find(path); it != images_.end()) it->second.readFailure = std::move(reason);
}

Result<std::uint64_t> MemoryImageSource::Open(const std::string& path) {
  Close();
  auto it = images_.find(path);
  if (it == images_.end()) return Failure{"No such file or directory"};
  open_ = path;
  return it->second.bytes.size();
}

Result<std::size_t> MemoryImageSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> dest) {
  if (!open_) {
    ++readsWhileClosed_;
    return Failure{"Bad file descriptor"};
  }
  auto it = images_.find(*open_);
  if (it == images_.end()) return Failure{"No such file or directory"};
  const Image& image = it->second;
  if (!image.readFailure.empty()) return Failure{image.readFailure};
  // Must come before the subtraction below, which would wrap around for an offset past the end.
  // With 10 bytes, offset 8 and room for 4, the count is 2.
  if (offset >= image.bytes.size()) return std::size_t{0};
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(dest.size(), image.bytes.size() - offset));
  std::copy_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, dest.begin());
  return count;
}

}  // namespace tarnwick
