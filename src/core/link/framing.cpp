#include "link/framing.h"

#include <algorithm>

namespace tarnwick {

void ReceiveFraming::Tick(const FrameReceivers& receivers) {
  std::size_t length = 0;
  {
    std::lock_guard lock(mutex_);
    if (idle_ < 0) return;
    if (++idle_ < kQuietTicks) return;
    idle_ = -1;
    length = writeIndex_;
    std::copy_n(buffer_.begin(), length, closed_.begin());
    writeIndex_ = 0;
  }
  DispatchMessage(std::span<const std::uint8_t>(closed_.data(), length), receivers);
}

int ReceiveFraming::IdleCounter() const {
  std::lock_guard lock(mutex_);
  return idle_;
}

std::size_t ReceiveFraming::WriteIndex() const {
  std::lock_guard lock(mutex_);
  return writeIndex_;
}

void DispatchMessage(std::span<const std::uint8_t> message, const FrameReceivers& receivers) {
  if (receivers.onMessage) receivers.onMessage(message);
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
