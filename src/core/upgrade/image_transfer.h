#pragma once
// The part both upgrade transfers share: the open image, its labels and progress bar, the
// read position, and the running sum of every image byte sent since "APP升级".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "upgrade/image_source.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

enum class BlockStatus {
  Data,       // `count` bytes (1 to 512) were read
  Exhausted,  // every byte of the image has been read
  Failed,     // the image could not be read or changed size; it is closed now
  NotOpen,    // no image is open; nothing was read
};

struct BlockRead {
  BlockStatus status = BlockStatus::NotOpen;
  std::size_t count = 0;
  UserMessage message;  // set when Failed
};

class ImageTransfer {
 public:
  explicit ImageTransfer(ImageSource& source) : source_(source) {}
  ImageTransfer(const ImageTransfer&) = delete;
  ImageTransfer& operator=(const ImageTransfer&) = delete;
  ~ImageTransfer() { Close(); }

  // "打开": opens `path` in place of whatever was open; the labels and the progress range
  // describe the new image, the position goes to 0. On failure the labels are cleared and
  // the returned message says why.
  [[nodiscard]] UserMessage Choose(std::string_view path);

  // "APP升级": reopens `path` at its first byte and clears the running sum. An empty path
  // changes nothing and returns the path message. The size of the image actually opened
  // sets the progress range, the labels and the size of the end packet, so a path edited by
  // hand since "打开" is described truthfully. Returns an empty message on success.
  [[nodiscard]] UserMessage Restart(std::string_view path);

  // Reads the next block into `dest`, adding its bytes to the running sum. Reads stop at the
  // size the image had when opened; a file that has since grown or shrunk fails instead of
  // sending an image that matches neither version.
  [[nodiscard]] BlockRead ReadNextBlock(std::span<std::uint8_t, kImageBlockSize> dest);

  void Close();

  void ResetSum() { sum_ = 0; }
  void SetProgress(int position);
  void StepProgress() { SetProgress(progressPosition_ + 1); }

  [[nodiscard]] bool FileOpen() const { return open_; }
  [[nodiscard]] std::uint64_t FileSize() const { return size_; }
  [[nodiscard]] std::uint32_t RunningSum() const { return sum_; }
  // Full path as last given to "打开" (for the path box).
  [[nodiscard]] const std::string& ChosenPath() const { return chosenPath_; }
  [[nodiscard]] const std::string& FileNameLabel() const { return fileName_; }
  [[nodiscard]] const std::string& SizeLabel() const { return sizeLabel_; }
  // The bar runs from 0 to file size / 512; the position never leaves that range.
  [[nodiscard]] int ProgressMaximum() const { return progressMaximum_; }
  [[nodiscard]] int ProgressPosition() const { return progressPosition_; }

 private:
  [[nodiscard]] UserMessage OpenImage(std::string_view path);
  [[nodiscard]] BlockRead Fail(std::string text);

  ImageSource& source_;
  bool open_ = false;
  std::string openPath_;  // the image being read, for messages
  std::string chosenPath_;
  std::string fileName_;
  std::string sizeLabel_;
  std::uint64_t size_ = 0;
  std::uint64_t offset_ = 0;
  std::uint32_t sum_ = 0;
  int progressMaximum_ = 0;
  int progressPosition_ = 0;
};

}  // namespace tarnwick
