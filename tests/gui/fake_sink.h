#pragma once
// A command sink for widget tests that need no terminal: it records what a page or dialog
// sends, and is closed unless a test opens it, just like a session without a port.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/command_sink.h"
#include "link/frame.h"

namespace tarnwick::testing {

class FakeSink final : public CommandSink {
 public:
  explicit FakeSink(bool open = false) : open_(open) {}

  void SetOpen(bool open) { open_ = open; }
  [[nodiscard]] bool IsOpen() const override { return open_; }
  using CommandSink::Send;
  [[nodiscard]] SendResult Send(std::uint8_t type, std::uint8_t code,
                                std::optional<std::span<const std::uint8_t>> payload) override {
    if (!open_) return SendResult::Closed;
    auto frame = BuildFrame(type, code, payload);
    if (!frame.ok()) return SendResult::PayloadTooLong;
    written.push_back(std::move(frame.value()));
    return SendResult::Ok;
  }
  [[nodiscard]] SerialStatus Write(std::span<const std::uint8_t> bytes) override {
    if (!open_) return SerialStatus::Closed;
    written.emplace_back(bytes.begin(), bytes.end());
    return SerialStatus::Ok;
  }

  // Every frame or raw write, in order.
  std::vector<std::vector<std::uint8_t>> written;

 private:
  bool open_;
};

}  // namespace tarnwick::testing
