#include "upgrade/image_transfer.h"

#include <algorithm>
#include <limits>

#include "upgrade/checksums.h"
#include "upgrade/upgrade_texts.h"

namespace tarnwick {

UserMessage ImageTransfer::OpenImage(std::string_view path) {
  Close();
  openPath_.assign(path);
  const Result<std::uint64_t> opened = source_.Open(openPath_);
  if (!opened.ok()) {
    return {OpenFailedText(path, opened.error().reason), MessageButtons::Ok, true};
  }
  open_ = true;
  size_ = opened.value();
  offset_ = 0;
  fileName_ = FileNameOf(path);
  sizeLabel_ = SizeLabelText(size_);
  const std::uint64_t blocks = size_ / kImageBlockSize;
  progressMaximum_ =
      static_cast<int>(std::min<std::uint64_t>(blocks, std::numeric_limits<int>::max()));
  SetProgress(progressPosition_);
  return {};
}

UserMessage ImageTransfer::Choose(std::string_view path) {
  chosenPath_.assign(path);
  UserMessage message = OpenImage(path);
  if (!message.empty()) {
    fileName_.clear();
    sizeLabel_.clear();
    size_ = 0;
    progressMaximum_ = 0;
  }
  progressPosition_ = 0;
  return message;
}

UserMessage ImageTransfer::Restart(std::string_view path) {
  if (path.empty()) return {std::string(kPathEmptyText), MessageButtons::Ok, false};
  UserMessage message = OpenImage(path);
  sum_ = 0;
  return message;
}

BlockRead ImageTransfer::ReadNextBlock(std::span<std::uint8_t, kImageBlockSize> dest) {
  if (!open_) return {};
  const std::uint64_t remaining = size_ - offset_;
  if (remaining == 0) {
    // One byte more would mean the file grew after it was opened.
    const Result<std::size_t> probe = source_.ReadAt(offset_, dest.first(1));
    if (!probe.ok()) return Fail(ReadFailedText(openPath_, probe.error().reason));
    if (probe.value() != 0) return Fail(ImageChangedText(openPath_, size_));
    return {BlockStatus::Exhausted, 0, {}};
  }
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, dest.size()));
  const Result<std::size_t> read = source_.ReadAt(offset_, dest.first(want));
  if (!read.ok()) return Fail(ReadFailedText(openPath_, read.error().reason));
  if (read.value() != want) return Fail(ImageChangedText(openPath_, size_));
  sum_ = AddToSum32(sum_, dest.first(want));
  offset_ += want;
  return {BlockStatus::Data, want, {}};
}

BlockRead ImageTransfer::Fail(std::string text) {
  Close();
  return {BlockStatus::Failed, 0, {std::move(text), MessageButtons::Ok, true}};
}

void ImageTransfer::Close() {
  if (open_) source_.Close();
  open_ = false;
}

void ImageTransfer::SetProgress(int position) {
  progressPosition_ = std::clamp(position, 0, progressMaximum_);
}

}  // namespace tarnwick
