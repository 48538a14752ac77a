#pragma once
// The terminal's line for a program without a window: the window's device link (port,
// framing, 300 ms rule) driven from a plain loop that sleeps in poll() on the receive doorbell
// until bytes arrive, the next framing tick is due, the deadline passes or a stop signal comes.
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "link/device_link.h"
#include "link/receive_doorbell.h"
#include "stop_relay.h"
#include "stop_signal.h"

namespace tarnwick::cli {

struct Reply {
  std::vector<std::uint8_t> frame;
  FrameHeader header{};
};

class Line {
 public:
  using Ms = std::chrono::milliseconds;

  // `stops`: Ctrl-C and a termination request; null for none. While the line exists they are
  // held for the loop, so it can stop cleanly (a monitor still writes its workbook); outside a
  // line, and once one stop was taken, they end the program at once. `relay`: on a port's own
  // thread of a run over several ports, the stop the main thread took and hands on (`stops` is
  // null there).
  explicit Line(StopSignal* stops = nullptr, StopRelay* relay = nullptr);
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line();

  // `port` is "COMn" (any case) or a device path. The error says why, with what to do.
  [[nodiscard]] Result<void> Open(const std::string& port, int speed, Parity parity);

  [[nodiscard]] DeviceLink& Link() { return link_; }
  // Bytes as they are, waited for until the driver has them; false when the port was lost or
  // its line stuck meanwhile (Lost() is true then).
  [[nodiscard]] bool WriteAndWait(std::span<const std::uint8_t> bytes) {
    return link_.Write(bytes) == SerialStatus::Ok &&
           link_.Port().WaitUntilWritten() == SerialStatus::Ok;
  }
  [[nodiscard]] Ms Now() const;
  // The port went away while open.
  [[nodiscard]] bool Lost() const { return !link_.IsOpen(); }
  [[nodiscard]] bool StopRequested() const { return stopped_ || (relay_ && relay_->Stopped()); }
  // No more waiting on the terminal: a stop already asked for is taken (StopRequested() tells),
  // and from here on Ctrl-C and a termination request end the program at once.
  void ReleaseStops();
  // The longest a quiet line is waited on before the loop looks at its own clocks again (an
  // owner with a watchdog of its own sets it); unset, the loop waits for bytes or the deadline.
  void SetIdleTick(Ms period) { idleTick_ = period; }

  // Ticks the framing until `done` holds, the deadline passes, the port goes or a stop comes;
  // true when `done` held.
  bool RunUntil(const FrameReceivers& receivers, Ms deadline, const std::function<bool()>& done);

  // Sends a command and waits until it has left; false as for WriteAndWait.
  [[nodiscard]] bool Send(std::uint8_t type, std::uint8_t code,
                          std::optional<std::span<const std::uint8_t>> payload = std::nullopt);
  // The frame types of every frame an exchange has received so far.
  [[nodiscard]] const std::bitset<256>& HeardTypes() const { return heard_; }

  // Sends a command and waits up to `limit` for the frame of the same type and code. Other
  // frames go to `others` when given. nullopt: no answer in time, or the command did not go out
  // (Lost() tells which: a line that took nothing for the stuck limit counts as lost).
  [[nodiscard]] std::optional<Reply> Exchange(
      std::uint8_t type, std::uint8_t code, std::optional<std::span<const std::uint8_t>> payload,
      Ms limit, const std::function<void(std::span<const std::uint8_t>, FrameHeader)>& others = {});

 private:
  void Wait(Ms limit);

  ReceiveDoorbell doorbell_;
  DeviceLink link_;
  std::chrono::steady_clock::time_point start_;
  StopSignal* stops_;
  StopRelay* relay_;
  bool stopped_ = false;
  bool holdingStops_ = false;
  std::optional<Ms> idleTick_;
  std::bitset<256> heard_;
};

// "COM5" -> the device path it stands for; any other text is taken as a path. Empty when a COM
// name has no mapping.
[[nodiscard]] std::string ResolvePort(const std::string& port);

}  // namespace tarnwick::cli
