#pragma once
// SerialPort: one serial line. 8 data bits, 1 stop bit, parity none/odd/even, no flow control,
// DTR and RTS cleared. The port's own thread sleeps until the line has bytes, takes more, or is
// woken (POSIX: poll() on the port and an eventfd, platform/posix; Windows: overlapped reads and
// writes and an event, platform/win32): it hands what each read returned, in order, to the
// ByteSink, and drains the write queue whenever the line takes more. Write only queues, so a
// line that takes nothing never holds up the caller; such a line is reported later, like a
// device that went away.
//
// Threads: Open, OpenPath, Reconfigure, Close and the getters belong to one owning thread (the
// UI thread in the window). Write may also come from another thread while the owner keeps the
// port open; each Write's bytes stay together and in order. IsOpen, Queued, Loss,
// LastWriteErrorText, SetStuckLimit and WaitUntilWritten are safe from any thread. The sink and
// the vanished callback run on the port's thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace tarnwick {

enum class Parity : int { None = 0, Odd = 1, Even = 2 };

// Why an operation failed, so the user can be told what to do about it.
enum class SerialStatus {
  Ok,
  Missing,           // no such device (or no UART behind a ttyS node)
  Busy,              // another program holds the port
  PermissionDenied,  // the user is not in the device's group
  NotATty,           // the path is not a serial line
  BadSetting,        // speed or parity the line does not take
  Closed,            // the port is not open
  QueueFull,         // the write queue holds kMaxQueued bytes already; nothing was queued
  Failed,            // anything else; errno-level detail in LastErrorText()
};

// What the device itself supports. A pty has neither modem lines nor parity: that is
// "unsupported", not a failure, and the port still opens.
struct LineSupport {
  bool modemLines = true;
  bool parity = true;
};

// Why an open port stopped being open by itself.
enum class PortLoss {
  None,
  Vanished,  // the device went away (adapter pulled, other side hung up, read or write error)
  Stuck,     // the line took no queued byte for the stuck limit; what was queued is dropped
};

// The speeds the settings page offers.
inline constexpr int kSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Where received bytes go. Called on the receive thread, once per read, in order; the span is
// only valid during the call.
class ByteSink {
 public:
  virtual void OnBytes(std::span<const std::uint8_t> bytes) = 0;

 protected:
  ~ByteSink() = default;
};

class SerialPort {
 public:
  // A line that takes no queued byte for this long counts as lost.
  static constexpr std::chrono::milliseconds kStuckLimit{3000};
  // Bytes waiting to go out at most: many times the largest upgrade packet, and a bound on
  // what a line that crawls can pile up.
  static constexpr std::size_t kMaxQueued = 64 * 1024;
  // How long Close still hands queued bytes to the driver before it drops the rest: long
  // enough for a last command (an acknowledgement before the program ends), short enough not
  // to hold up the window on a stuck line.
  static constexpr std::chrono::milliseconds kCloseDrain{500};

  // `sink` must outlive the port (or at least its last Close()).
  explicit SerialPort(ByteSink& sink);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens COMn (through the COM-name mapping) and closes it again; never touches a port object.
  [[nodiscard]] static SerialStatus Probe(int n);

  // Closes an open port first. A device that opened but refused a setting is closed again.
  [[nodiscard]] SerialStatus Open(int n, int speed, Parity parity);
  // Same as Open on an explicit device path (tests, the simulator's --device).
  [[nodiscard]] SerialStatus OpenPath(const std::string& path, int speed, Parity parity);
  [[nodiscard]] SerialStatus Reconfigure(int speed, Parity parity);
  [[nodiscard]] bool IsOpen() const;
  // Queues the bytes behind what is queued already and returns at once; the port's thread
  // hands them to the driver in chunks of 1024. Closed when the port is not open (or was lost);
  // QueueFull when they do not fit under kMaxQueued. A failure after queuing (device gone,
  // line stuck) comes through the vanished callback.
  [[nodiscard]] SerialStatus Write(std::span<const std::uint8_t> bytes);
  // Bytes queued and not yet taken by the driver.
  [[nodiscard]] std::size_t Queued() const;
  // For a program without an event loop: blocks until the queue is empty (Ok) or the port is
  // no longer open (Closed) — at most about the stuck limit while the line takes nothing.
  [[nodiscard]] SerialStatus WaitUntilWritten();
  // Hands queued bytes to the driver for up to kCloseDrain, drops the rest, ends the thread.
  void Close();

  int PortNumber() const { return port_; }
  int Speed() const { return speed_; }
  Parity LineParity() const { return parity_; }
  LineSupport Support() const { return support_; }
  // Why the last Open, OpenPath or Reconfigure failed.
  std::string LastErrorText() const;
  // Why writing failed the last time the port was lost (stuck, or the driver's error).
  std::string LastWriteErrorText() const;
  // Why the port stopped being open by itself; None while open or after Close/Open.
  [[nodiscard]] PortLoss Loss() const { return loss_.load(); }
  // The stuck limit; kStuckLimit unless a test sets another. Takes effect at once.
  void SetStuckLimit(std::chrono::milliseconds limit);
  // The descriptor, for inspection (tcgetattr in tests); -1 when closed. On Windows the port's
  // handle value (HandleToLong).
  int NativeHandle() const { return fd_; }

  // Called on the port's thread when the device goes away while open (adapter pulled, other
  // side hung up) or the line is stuck; Loss() says which. The port then reports closed;
  // Close() or Open() tidy up.
  void SetVanishedCallback(std::function<void()> callback);

 private:
  using Clock = std::chrono::steady_clock;

  void PortLoop();
  // Hands the driver what it takes now; false on a write error (the device is gone).
  bool Drain();
  // Ends the port's life on its thread: reports closed, drops the queue, tells the owner.
  void Lose(PortLoss why);
  bool StoppingNow() const;
  void StopThread();
  // Rouses the port's thread; called with queueLock_ held.
  void Wake();
  // Once the platform has opened the device: a fresh queue and loss state, and the port's thread.
  void StartLine();
  // The platform's part of a loss and a close: drop what the driver holds unsent, release the
  // device.
  void DropUnsent();
  void CloseDevice();

  ByteSink& sink_;
  int port_ = 1;
  int speed_ = 9600;
  Parity parity_ = Parity::None;
  int fd_ = -1;
  int wakeFd_ = -1;  // written to on new bytes to send, a new stuck limit, or Close
  LineSupport support_;
  std::atomic<bool> vanished_{false};
  std::atomic<PortLoss> loss_{PortLoss::None};
  std::thread thread_;

  mutable std::mutex queueLock_;  // guards the members up to the next blank line
  std::condition_variable queueChanged_;
  std::deque<std::uint8_t> queue_;
  bool accepting_ = false;          // Write may queue: open, not lost, not closing
  bool stopping_ = false;           // Close is draining the queue; the thread ends soon
  Clock::time_point drainEnd_;      // when Close stops draining
  Clock::time_point lastProgress_;  // when the driver last took a byte, or the queue filled
  std::chrono::milliseconds stuckLimit_ = kStuckLimit;
  std::string writeError_;

  std::mutex vanishedLock_;  // the callback may be replaced while the port's thread runs
  std::function<void()> onVanished_;
  std::string lastError_;
};

}  // namespace tarnwick
