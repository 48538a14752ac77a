#pragma once
// Firmware image read from a file on disk.
#include <cstdio>

#include "upgrade/image_source.h"

namespace tarnwick {

class FileImageSource final : public ImageSource {
 public:
  FileImageSource() = default;
  FileImageSource(const FileImageSource&) = delete;
  FileImageSource& operator=(const FileImageSource&) = delete;
  ~FileImageSource() override { Close(); }

  // Only regular files are accepted: a folder or a device would open but never read as an image.
  [[nodiscard]] Result<std::uint64_t> Open(const std::string& path) override;
  [[nodiscard]] Result<std::size_t> ReadAt(std::uint64_t offset,
                                           std::span<std::uint8_t> dest) override;
  void Close() override;
  [[nodiscard]] bool IsOpen() const override { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace tarnwick
