#pragma once
// Where an upgrade reads its firmware image from. A transfer opens one image, reads it whole at
// offsets it tracks itself and closes it again, so a file on disk and an image held in memory
// (tests, the simulator) look the same to it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace tarnwick {

class ImageSource {
 public:
  virtual ~ImageSource() = default;

  // Closes any image that is open, then opens `path` for reading. Gives the bytes in the image
  // when it was opened.
  [[nodiscard]] virtual Result<std::uint64_t> Open(const std::string& path) = 0;
  // Reads up to dest.size() bytes starting at `offset` of the open image and gives how many
  // were read: fewer than asked only at the end of the image. Fails when no image is open.
  [[nodiscard]] virtual Result<std::size_t> ReadAt(std::uint64_t offset,
                                                   std::span<std::uint8_t> dest) = 0;
  // Closing when nothing is open does nothing.
  virtual void Close() = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;
};

}  // namespace tarnwick
