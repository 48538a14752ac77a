#include "link/framing.h"

#include <algorithm>
#include <cstring>

#include "link/complete_message.h"
#include "upgrade/nb_packets.h"

namespace tarnwick {

void ReceiveFraming::OnBytes(std::span<const std::uint8_t> bytes, Millis at) {
  if (bytes.empty()) return;
  std::lock_guard lock(mutex_);
  OnBytesLocked(bytes, at);
}

void ReceiveFraming::OnBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  std::lock_guard lock(mutex_);
  OnBytesLocked(bytes, tickTime_);
}

void ReceiveFraming::SetNbReplyQuiet(Millis quiet) {
  std::lock_guard lock(mutex_);
  nbReplyQuiet_ = std::min(quiet, kSilence);
}

ReceiveFraming::Millis ReceiveFraming::QuietToCloseLocked(std::size_t from) const {
  if (writeIndex_ <= from || buffer_[writeIndex_ - 1] != kNbReplyEnd) return kSilence;
  const auto open = std::span<const std::uint8_t>(buffer_).subspan(from, writeIndex_ - from);
  return NbReplyStartsAt(open) ? nbReplyQuiet_ : kSilence;
}

void ReceiveFraming::OnBytesLocked(std::span<const std::uint8_t> bytes, Millis at) {
  // Most reads follow the last one closely: the content check runs only after a gap that could
  // end a message by either rule.
  const std::size_t open = gapCount_ > 0 ? gaps_[gapCount_ - 1] : 0;
  if (gathering_ && at - lastByte_ >= nbReplyQuiet_ && at - lastByte_ >= QuietToCloseLocked(open)) {
    // The line was quiet long enough to end the message, but no tick has seen it yet: mark the
    // end so the tick closes it on its own. Past kMaxGaps the messages merge, as before.
    const std::size_t previous = gapCount_ > 0 ? gaps_[gapCount_ - 1] : 0;
    if (writeIndex_ > previous && gapCount_ < kMaxGaps) {
      gaps_[gapCount_++] = static_cast<std::uint16_t>(writeIndex_);
    }
  }
  // One copy up to the end of the buffer, one more from its start when the read wraps.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = std::min(bytes.size() - done, kReceiveBufferSize - writeIndex_);
    std::memcpy(buffer_.data() + writeIndex_, bytes.data() + done, n);
    done += n;
    writeIndex_ = (writeIndex_ + n) & (kReceiveBufferSize - 1);
    if (writeIndex_ == 0) gapCount_ = 0;  // what the marks pointed at is being overwritten
  }
  gathering_ = true;
  lastByte_ = at;
}

std::size_t ReceiveFraming::TakeClosedLocked(Millis now) {
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < gapCount_; ++i) {
    pieces_[count++] = {static_cast<std::uint16_t>(start),
                        static_cast<std::uint16_t>(gaps_[i] - start), false};
    start = gaps_[i];
  }
  gapCount_ = 0;

  // Whole messages at the start of what is still open close at once, back to back.
  std::size_t at = start;
  const auto gathered = std::span<const std::uint8_t>(buffer_).first(writeIndex_);
  while (at < writeIndex_ && count + 1 < kMaxPieces) {
    const auto rest = gathered.subspan(at);
    std::size_t n = CompleteFrameLength(rest);
    if (n == 0) n = CompleteSerialReplyLength(rest);
    if (n == 0) break;
    pieces_[count++] = {static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(n), true};
    at += n;
  }

  const bool silent = gathering_ && now - lastByte_ >= QuietToCloseLocked(at);
  if (silent && (at < writeIndex_ || count == 0)) {
    pieces_[count++] = {static_cast<std::uint16_t>(at),
                        static_cast<std::uint16_t>(writeIndex_ - at), false};
    at = writeIndex_;
  }

  std::copy_n(buffer_.begin(), at, closed_.begin());
  std::copy(buffer_.begin() + at, buffer_.begin() + writeIndex_, buffer_.begin());
  writeIndex_ -= at;
  if (silent || (writeIndex_ == 0 && count > 0)) gathering_ = false;
  return count;
}

void ReceiveFraming::Tick(const FrameReceivers& receivers, Millis now) {
  std::size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    if (!gathering_) return;
    count = TakeClosedLocked(now);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Piece piece = pieces_[i];
    const auto message = std::span<const std::uint8_t>(closed_).subspan(piece.offset, piece.length);
    if (piece.byContent) {
      DispatchMessage(message, receivers);
    } else {
      DispatchClosed(message, receivers);
    }
  }
}

void ReceiveFraming::Tick(const FrameReceivers& receivers) {
  Millis now;
  {
    std::lock_guard lock(mutex_);
    tickTime_ += kTickPeriod;
    now = tickTime_;
  }
  Tick(receivers, now);
}

std::optional<ReceiveFraming::Millis> ReceiveFraming::QuietCloseDue() const {
  std::lock_guard lock(mutex_);
  if (!gathering_) return std::nullopt;
  const std::size_t open = gapCount_ > 0 ? gaps_[gapCount_ - 1] : 0;
  return lastByte_ + QuietToCloseLocked(open);
}

bool ReceiveFraming::Gathering() const {
  std::lock_guard lock(mutex_);
  return gathering_;
}

std::size_t ReceiveFraming::WriteIndex() const {
  std::lock_guard lock(mutex_);
  return writeIndex_;
}

void ReceiveFraming::DispatchClosed(std::span<const std::uint8_t> message,
                                    const FrameReceivers& receivers) {
  const bool isFrame = CheckFrame(message.first(message.size() & 0xFF)).has_value();
  const bool upgradeShaped =
      !message.empty() && ((message.front() == 0x5E && message.back() == 0x0A) ||
                           (message.front() == 0xFA && message.back() == 0x0D));
  if (isFrame || upgradeShaped || message.empty()) {
    if (!isFrame && upgradeShaped && message.front() == kNbReplyStart) {
      DispatchNbReplies(message, receivers);
    } else {
      DispatchMessage(message, receivers);
    }
    return;
  }
  // Frames that came too close together to be split by silence: hand out each whole one in
  // order and drop what lies between them.
  if (receivers.onMessage) receivers.onMessage(message);
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t n = CompleteFrameLength(message.subspan(at));
    if (n == 0) {
      ++dropped_;
      ++at;
      continue;
    }
    const auto frame = message.subspan(at, n);
    if (receivers.onFrame) receivers.onFrame(frame, FrameHeader{frame[5], frame[6]});
    at += n;
  }
}

void ReceiveFraming::DispatchNbReplies(std::span<const std::uint8_t> message,
                                       const FrameReceivers& receivers) {
  // Each reply ends in 0D and the next begins with its kind and letters; a 0D inside a reply
  // (its sum may be one) is not followed by them. Whatever comes before the first such start
  // is one reply of its own, as a message of one reply is.
  if (receivers.onMessage) receivers.onMessage(message);
  std::size_t start = 0;
  for (std::size_t at = 1; at < message.size(); ++at) {
    if (message[at - 1] == kNbReplyEnd && NbReplyStartsAt(message.subspan(at))) {
      RouteMessage(message.subspan(start, at - start), receivers);
      start = at;
    }
  }
  RouteMessage(message.subspan(start), receivers);
}

void DispatchMessage(std::span<const std::uint8_t> message, const FrameReceivers& receivers) {
  if (receivers.onMessage) receivers.onMessage(message);
  RouteMessage(message, receivers);
}

void RouteMessage(std::span<const std::uint8_t> message, const FrameReceivers& receivers) {
  // The length travels as one byte, so a message of 256 bytes or more is checked by its
  // length modulo 256; whatever it yields, it never reaches past the message.
  const auto checked = message.first(message.size() & 0xFF);
  if (auto header = CheckFrame(checked); header && receivers.onFrame) {
    receivers.onFrame(checked, *header);
  }
  if (message.empty()) return;
  const std::uint8_t first = message.front();
  const std::uint8_t last = message.back();
  auto byteAt = [&](std::size_t i) -> std::uint8_t { return i < message.size() ? message[i] : 0; };
  if (first == 0x5E && last == 0x0A) {
    if (receivers.serialUpgradeVisible && receivers.serialUpgradeVisible() &&
        receivers.onSerialUpgrade) {
      receivers.onSerialUpgrade(message, byteAt(8));
    }
  } else if (first == 0xFA && last == 0x0D) {
    if (receivers.nbUpgradeVisible && receivers.nbUpgradeVisible() && receivers.onNbUpgrade) {
      receivers.onNbUpgrade(message, byteAt(2));
    }
  }
}

}  // namespace tarnwick
