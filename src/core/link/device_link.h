#pragma once
// The device link: one serial port, the framing of what it receives, and the framing step that
// the owner's clock drives. It has no toolkit in it, so the window's Session and a command-line
// program use it alike.
//
// Threads: everything but the arrival callback belongs to the owning thread; Tick must be
// called from the same thread every 10 ms (or directly by tests).
#include <chrono>
#include <functional>
#include <string>

#include "link/command_sink.h"
#include "link/framing.h"
#include "link/serial_port.h"

namespace tarnwick {

class DeviceLink final : public CommandSink, public ByteSink {
 public:
  // `onArrival` runs on the receive thread after every read has been stored (the window rings
  // its doorbell there), told whether the read may have ended a message its content closes (its
  // last byte ends a frame or a serial-upgrade reply); it must be quick and must not call back
  // into the link.
  explicit DeviceLink(std::function<void(bool mayEndMessage)> onArrival = {});
  ~DeviceLink();

  // The monotonic clock that stamps arrivals (on the receive thread) and that the tick reads,
  // so it must be safe to call from both threads. Set it before the port opens. Without one,
  // each tick counts as 10 ms.
  using Clock = std::function<std::chrono::milliseconds()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  [[nodiscard]] SerialStatus Open(int n, int speed, Parity parity) {
    return port_.Open(n, speed, parity);
  }
  [[nodiscard]] SerialStatus OpenPath(const std::string& path, int speed, Parity parity) {
    return port_.OpenPath(path, speed, parity);
  }
  void Close() { port_.Close(); }

  [[nodiscard]] bool IsOpen() const override { return port_.IsOpen(); }
  using CommandSink::Send;
  [[nodiscard]] SendResult Send(std::uint8_t type, std::uint8_t code,
                                std::optional<std::span<const std::uint8_t>> payload) override;
  [[nodiscard]] SerialStatus Write(std::span<const std::uint8_t> bytes) override {
    return port_.Write(bytes);
  }

  // One framing step: a message proved whole by its content, or quiet for 300 ms, is closed and
  // routed to `receivers`.
  void Tick(const FrameReceivers& receivers);
  // Whether a tick now has work: a message is being gathered.
  [[nodiscard]] bool Gathering() const { return framing_.Gathering(); }

  SerialPort& Port() { return port_; }
  const SerialPort& Port() const { return port_; }
  ReceiveFraming& Framing() { return framing_; }

  // Receive thread (or a test standing in for it): stores what one read returned, then runs
  // the arrival callback.
  void OnBytes(std::span<const std::uint8_t> bytes) override;

 private:
  std::function<void(bool)> onArrival_;
  Clock clock_;
  ReceiveFraming framing_;
  SerialPort port_;  // last: its receive thread stops before the framing goes
};

}  // namespace tarnwick
