#pragma once
// Cuts the received byte stream into messages. A message closes as soon as its own content
// proves it whole (a valid device frame, a serial-upgrade reply with its length and CRC); an NB
// collector's reply, which carries no length, closes after a short quiet spell once it is
// plausibly whole (reply start, kind and letters, ending in 0D); anything else closes after
// 300 ms of silence on the line. Silence is measured on a monotonic
// clock: the receive side stamps every read, so a tick that comes late still splits two
// messages that were 300 ms apart on the line.
//
// Time comes from the caller. The overloads without a time count 10 ms per tick, which is what
// tests and tools that drive the ticks by hand want.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>

#include "link/frame.h"
#include "link/line_timing.h"

namespace tarnwick {

inline constexpr std::size_t kReceiveBufferSize = 1024;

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
  // Replies that share a message come one by one, in order.
  std::function<void(std::span<const std::uint8_t> message, std::uint8_t code)> onNbUpgrade;
};

class ReceiveFraming {
 public:
  using Millis = std::chrono::milliseconds;

  // Receive thread: store what one read returned, stamped with its arrival time. One lock per
  // read, no allocation; past 1024 bytes the buffer wraps and the oldest bytes are overwritten.
  void OnBytes(std::span<const std::uint8_t> bytes, Millis at);
  void OnBytes(std::span<const std::uint8_t> bytes);
  void OnByte(std::uint8_t byte) { OnBytes(std::span<const std::uint8_t>(&byte, 1)); }

  // How long the line must be quiet after a plausibly whole NB reply before it closes; kSilence
  // keeps the plain 300 ms rule for NB replies too.
  void SetNbReplyQuiet(Millis quiet);

  // User-interface thread, every 10 ms. Closed messages are moved out under the lock and
  // handed out in order after it is released, so bytes that arrive while the receivers run
  // start the next message instead of being lost.
  void Tick(const FrameReceivers& receivers, Millis now);
  void Tick(const FrameReceivers& receivers);

  // When the message being gathered closes by quiet if no byte comes first; nullopt while
  // nothing is gathered.
  [[nodiscard]] std::optional<Millis> QuietCloseDue() const;

  // For tests and diagnostics.
  bool Gathering() const;
  std::size_t WriteIndex() const;
  // Bytes thrown away around the frames of a message that failed the frame check.
  std::uint64_t DroppedBytes() const { return dropped_; }

 private:
  struct Piece {
    std::uint16_t offset;
    std::uint16_t length;
    bool byContent;  // proved whole by its content; otherwise closed by silence
  };
  static constexpr std::size_t kMaxGaps = 32;
  static constexpr std::size_t kMaxPieces = kReceiveBufferSize / kFrameOverhead + kMaxGaps + 2;

  void OnBytesLocked(std::span<const std::uint8_t> bytes, Millis at);
  // Under the lock: the quiet that closes what is gathered from `from` on.
  Millis QuietToCloseLocked(std::size_t from) const;
  // Under the lock: copies what is closed at `now` to closed_ and lists it in pieces_.
  std::size_t TakeClosedLocked(Millis now);
  void DispatchClosed(std::span<const std::uint8_t> message, const FrameReceivers& receivers);
  // An NB-shaped message: each reply in it in order, as merged frames are.
  static void DispatchNbReplies(std::span<const std::uint8_t> message,
                                const FrameReceivers& receivers);

  mutable std::mutex mutex_;
  std::array<std::uint8_t, kReceiveBufferSize> buffer_{};
  std::size_t writeIndex_ = 0;
  bool gathering_ = false;
  Millis lastByte_{0};
  Millis nbReplyQuiet_ = kNbReplyQuiet;
  Millis tickTime_{0};  // the time of the overloads without one
  // Ends of messages already closed on the line by a silence the tick has not seen yet.
  std::array<std::uint16_t, kMaxGaps> gaps_{};
  std::size_t gapCount_ = 0;
  // Only the tick thread touches these.
  std::array<std::uint8_t, kReceiveBufferSize> closed_{};
  std::array<Piece, kMaxPieces> pieces_{};
  std::uint64_t dropped_ = 0;
};

// Routes one closed message: frame check on its first (length mod 256) bytes, then the
// upgrade replies by first and last byte.
void DispatchMessage(std::span<const std::uint8_t> message, const FrameReceivers& receivers);
// The same without handing the message to onMessage first.
void RouteMessage(std::span<const std::uint8_t> message, const FrameReceivers& receivers);

}  // namespace tarnwick
