/*
 * Loads a firmware image whole into memory, then hands it out block by block while summing the
 * bytes. Choose and Restart both go through ReadImage, which drops the held image, describes and
 * reads the new one, and sets held_ only once every byte is in. ReadNextBlock then moves offset_
 * through image_. The size and labels outlive Close, so an end packet can still state the size
 * afterwards.
 */
#include "upgrade/image_transfer.h"

#include <algorithm>
#include <limits>

#include "upgrade/checksums.h"
#include "upgrade/upgrade_texts.h"

namespace tarnwick {

void ImageTransfer::Describe(std::string_view path, std::uint64_t size) {
  size_ = size;
  fileName_ = FileNameOf(path);
  sizeLabel_ = SizeLabelText(size);
  // Every block the transfer sends counts, the short last one too: a 513-byte image is two.
  progressMaximum_ =
      static_cast<int>(std::min<std::uint64_t>(BlockCount(), std::numeric_limits<int>::max()));
  // A restart keeps the old position until here, so it is clamped to the new range: position 5
  // becomes 2 for a 1024-byte image.
  SetProgress(progressPosition_);
}

UserMessage ImageTransfer::ReadImage(std::string_view path) {
  Close();
  const std::string file(path);
  const Result<std::uint64_t> opened = source_.Open(file);
  if (!opened.ok()) {
    return {OpenFailedText(path, opened.error().reason), true};
  }
  const std::uint64_t size = opened.value();
  Describe(path, size);
  if (size == 0 || size > kMaxImageBytes) {
    source_.Close();
    return {size == 0 ? EmptyImageText(path) : OversizeImageText(path, size), true};
  }
  image_.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  // A read may give fewer bytes than asked, so got carries on from there; a read of zero ends the
  // loop.
  while (got < image_.size()) {
    const Result<std::size_t> read =
        source_.ReadAt(got, std::span(image_).subspan(got, image_.size() - got));
    if (!read.ok()) {
      source_.Close();
      return {ReadFailedText(path, read.error().reason), true};
    }
    if (read.value() == 0) break;
    got += read.value();
  }
  source_.Close();
  // Shortened while it was being read: neither the old nor the new image is at hand.
  if (got != image_.size()) return {ImageChangedText(path, size), true};
  held_ = true;
  offset_ = 0;
  return {};
}

UserMessage ImageTransfer::Choose(std::string_view path) {
  chosenPath_.assign(path);
  fileName_.clear();
  sizeLabel_.clear();
  size_ = 0;
  progressMaximum_ = 0;
  progressPosition_ = 0;
  return ReadImage(path);
}

UserMessage ImageTransfer::Restart(std::string_view path) {
  if (path.empty()) return {{kPathEmptyText}, false};
  UserMessage message = ReadImage(path);
  // Cleared even when the read failed, since ReadImage leaves both values alone.
  sum_ = 0;
  blocksSent_ = 0;
  return message;
}

BlockRead ImageTransfer::ReadNextBlock(std::span<std::uint8_t, kImageBlockSize> dest) {
  if (!held_) return {};
  // A 513-byte image gives 512 bytes, then 1, then a count of zero.
  const std::size_t count = std::min(image_.size() - offset_, dest.size());
  if (count == 0) return {BlockStatus::Exhausted, 0};
  const auto block = std::span<const std::uint8_t>(image_).subspan(offset_, count);
  std::copy(block.begin(), block.end(), dest.begin());
  sum_ = AddToSum32(sum_, block);
  offset_ += count;
  ++blocksSent_;
  return {BlockStatus::Data, count};
}

void ImageTransfer::Close() {
  held_ = false;
  image_.clear();
  image_.shrink_to_fit();
}

void ImageTransfer::SetProgress(int position) {
  progressPosition_ = std::clamp(position, 0, progressMaximum_);
}

}  // namespace tarnwick
