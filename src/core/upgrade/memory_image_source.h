#pragma once
// Firmware images held in memory under a path, for tests and the terminal simulator. Images
// can be changed while one is open (shrunk, made unreadable) to act out a file that changes
// under a running transfer.
#include <map>
#include <optional>
#include <vector>

#include "upgrade/image_source.h"

namespace tarnwick {

class MemoryImageSource final : public ImageSource {
 public:
  void Put(const std::string& path, std::vector<std::uint8_t> bytes);
  void Remove(const std::string& path);
  // Cuts the image at `path` to `size` bytes (no effect if it is shorter already).
  void Truncate(const std::string& path, std::size_t size);
  // Every later read of `path` fails with `reason`.
  void FailReads(const std::string& path, std::string reason);

  [[nodiscard]] Result<std::uint64_t> Open(const std::string& path) override;
  [[nodiscard]] Result<std::size_t> ReadAt(std::uint64_t offset,
                                           std::span<std::uint8_t> dest) override;
  void Close() override { open_.reset(); }
  [[nodiscard]] bool IsOpen() const override { return open_.has_value(); }

  // Path of the open image; empty when none is open.
  [[nodiscard]] std::string OpenPath() const { return open_.value_or(std::string()); }
  // Reads asked for while no image was open; a correct user never makes one.
  [[nodiscard]] int ReadsWhileClosed() const { return readsWhileClosed_; }

 private:
  struct Image {
    std::vector<std::uint8_t> bytes;
    std::string readFailure;  // non-empty: reads fail with this reason
  };
  std::map<std::string, Image, std::less<>> images_;
  std::optional<std::string> open_;
  int readsWhileClosed_ = 0;
};

}  // namespace tarnwick
