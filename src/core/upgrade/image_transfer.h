#pragma once
// The part both upgrade transfers share: the image, its labels and progress bar, the read
// position, and the running sum of every image byte sent since "APP升级".
//
// The image is read whole into memory when it is chosen and again when a transfer starts, and
// the file is closed right away: the blocks sent and the sums in the end packet always belong
// to one image, even if the file is rewritten on disk during the transfer.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "upgrade/image_source.h"
#include "upgrade/upgrade_step.h"

namespace tarnwick {

// Larger than any terminal's flash; a bigger file is surely the wrong one.
inline constexpr std::uint64_t kMaxImageBytes = 16u * 1024u * 1024u;

enum class BlockStatus {
  Data,       // `count` bytes (1 to 512) were read
  Exhausted,  // every byte of the image has been read
  NotOpen,    // no image is held; nothing was read
};

struct BlockRead {
  BlockStatus status = BlockStatus::NotOpen;
  std::size_t count = 0;
};

class ImageTransfer {
 public:
  explicit ImageTransfer(ImageSource& source) : source_(source) {}
  ImageTransfer(const ImageTransfer&) = delete;
  ImageTransfer& operator=(const ImageTransfer&) = delete;
  ~ImageTransfer() { Close(); }

  // "打开": reads `path` in place of whatever was held; the labels and the progress range
  // describe the new image, the position goes to 0. An unreadable file clears the labels; an
  // empty or oversized one keeps its name and size on show. Either way nothing is held and the
  // returned message says why.
  [[nodiscard]] UserMessage Choose(std::string_view path);

  // "APP升级": reads `path` again from its first byte, clears the running sum and the block
  // count. An empty path changes nothing and returns the path message. The size of the image
  // actually read sets the progress range, the labels and the size of the end packet, so a
  // path edited by hand since "打开" is described truthfully. Returns an empty message on
  // success.
  [[nodiscard]] UserMessage Restart(std::string_view path);

  // Copies the next block into `dest`, adding its bytes to the running sum.
  [[nodiscard]] BlockRead ReadNextBlock(std::span<std::uint8_t, kImageBlockSize> dest);

  // Lets the image go.
  void Close();

  void ResetSum() { sum_ = 0; }
  void SetProgress(int position);
  void StepProgress() { SetProgress(progressPosition_ + 1); }

  [[nodiscard]] bool FileOpen() const { return held_; }
  [[nodiscard]] std::uint64_t FileSize() const { return size_; }
  [[nodiscard]] std::uint32_t RunningSum() const { return sum_; }
  // Data blocks read since "APP升级"; the last one is the block in flight.
  [[nodiscard]] int BlocksSent() const { return blocksSent_; }
  // How many data blocks the image makes (the last one may be short).
  [[nodiscard]] std::uint64_t BlockCount() const {
    return (size_ + kImageBlockSize - 1) / kImageBlockSize;
  }
  // Full path as last given to "打开" (for the path box).
  [[nodiscard]] const std::string& ChosenPath() const { return chosenPath_; }
  [[nodiscard]] const std::string& FileNameLabel() const { return fileName_; }
  [[nodiscard]] const std::string& SizeLabel() const { return sizeLabel_; }
  // The bar runs from 0 to the image's block count; the position, the blocks sent, never
  // leaves that range.
  [[nodiscard]] int ProgressMaximum() const { return progressMaximum_; }
  [[nodiscard]] int ProgressPosition() const { return progressPosition_; }

 private:
  [[nodiscard]] UserMessage ReadImage(std::string_view path);
  void Describe(std::string_view path, std::uint64_t size);

  ImageSource& source_;
  std::vector<std::uint8_t> image_;
  bool held_ = false;
  std::string chosenPath_;
  std::string fileName_;
  std::string sizeLabel_;
  std::uint64_t size_ = 0;
  std::size_t offset_ = 0;
  std::uint32_t sum_ = 0;
  int blocksSent_ = 0;
  int progressMaximum_ = 0;
  int progressPosition_ = 0;
};

}  // namespace tarnwick
