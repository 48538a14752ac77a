#pragma once
// What a page or dialog needs of the device link: whether a terminal is connected, a command
// frame to it, and raw bytes for what is not a command frame (upgrade packets, the alarm
// acknowledgement). The window hands one to each page; tests hand in a fake.
#include <cstdint>
#include <optional>
#include <span>

#include "link/serial_port.h"

namespace tarnwick {

enum class SendResult {
  Ok,
  PayloadTooLong,  // more than kMaxPayload bytes; nothing was written
  Closed,          // no port is open; nothing was written
  WriteFailed,     // the port did not take the frame (its write queue is full); nothing was queued
};

class CommandSink {
 public:
  [[nodiscard]] virtual bool IsOpen() const = 0;
  // A command frame; with no payload it takes the no-payload form (length 1, 00).
  [[nodiscard]] virtual SendResult Send(std::uint8_t type, std::uint8_t code,
                                        std::optional<std::span<const std::uint8_t>> payload) = 0;
  [[nodiscard]] SendResult Send(std::uint8_t type, std::uint8_t code) {
    return Send(type, code, std::nullopt);
  }
  // Bytes as they are.
  [[nodiscard]] virtual SerialStatus Write(std::span<const std::uint8_t> bytes) = 0;

 protected:
  ~CommandSink() = default;
};

}  // namespace tarnwick
