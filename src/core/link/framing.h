#pragma once
// Cuts the received byte stream into messages by silence: each byte restarts the idle counter,
// and the 30th framing tick without a byte closes the message and hands it to the receivers.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "link/frame.h"

namespace tarnwick {

inline constexpr std::size_t kReceiveBufferSize = 1024;
inline constexpr int kQuietTicks = 30;  // 300 ms at the 10 ms tick

// Who gets a closed message. Upgrade receivers are asked whether their window is visible;
// a reply for a hidden dialog is dropped.
struct FrameReceivers {
  // Every closed message before it is routed, whatever it holds (traces, diagnostics).
  std::function<void(std::span<const std::uint8_t> message)> onMessage;
  // A message that passed the frame check; `frame` is the checked bytes.
  std::function<void(std::span<const std::uint8_t> frame, FrameHeader header)> onFrame;
  std::function<bool()> serialUpgradeVisible;
  // Starts with 5E and ends with 0A; `code` is byte 8 (0 when the message is shorter).
  std::function<void(std::span<const std::uint8_t> message, std::uint8_t code)> onSerialUpgrade;
  std::function<bool()> nbUpgradeVisible;
  // Starts with FA and ends with 0D; `code` is byte 2 (0 when the message is shorter).
  std::function<void(std::span<const std::uint8_t> message, std::uint8_t code)> onNbUpgrade;
};

class ReceiveFraming {
 public:
  // Receive thread: store what one read returned and restart the idle counter. One lock per
  // read, no allocation; past 1024 bytes the buffer wraps and the oldest bytes are overwritten.
  void OnBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    std::lock_guard lock(mutex_);
    for (std::uint8_t byte : bytes) {
      buffer_[writeIndex_] = byte;
      writeIndex_ = (writeIndex_ + 1) & (kReceiveBufferSize - 1);
    }
    idle_ = 0;
  }
  void OnByte(std::uint8_t byte) { OnBytes(std::span<const std::uint8_t>(&byte, 1)); }

  // User-interface thread, every 10 ms. The closed message is moved out under the lock, so
  // bytes that arrive while the receivers run start the next message instead of being lost.
  void Tick(const FrameReceivers& receivers);

  // For tests and diagnostics.
  int IdleCounter() const;
  std::size_t WriteIndex() const;

 private:
  mutable std::mutex mutex_;
  std::array<std::uint8_t, kReceiveBufferSize> buffer_{};
  std::size_t writeIndex_ = 0;
  int idle_ = -1;
  // Only the tick thread touches the closed message.
  std::array<std::uint8_t, kReceiveBufferSize> closed_{};
};

// Routes one closed message: frame check on its first (length mod 256) bytes, then the
// upgrade replies by first and last byte.
void DispatchMessage(std::span<const std::uint8_t> message, const FrameReceivers& receivers);

}  // namespace tarnwick
