#pragma once
// SerialPort: one serial line on POSIX termios. 8 data bits, 1 stop bit, parity none/odd/even,
// no flow control, DTR and RTS cleared. A receive thread blocks in poll() on the port and a
// stop eventfd and hands what each read returned, in order, to the ByteSink.
//
// Threads: Open, OpenPath, Reconfigure, Close and the getters belong to one owning thread (the
// UI thread in the window). Write may also come from another thread while the owner keeps the
// port open; writes are serialised. IsOpen and LastWriteErrorText are safe from any thread.
// The sink and the vanished callback run on the receive thread.
#include <atomic>
#include <cstdint>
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
  Failed,            // anything else; errno-level detail in LastErrorText()
};

// What the device itself supports. A pty has neither modem lines nor parity: that is
// "unsupported", not a failure, and the port still opens.
struct LineSupport {
  bool modemLines = true;
  bool parity = true;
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
  // Writes everything in chunks of 1024. Closed when the port is not open; Failed when the
  // device went away or a chunk stayed stuck for about 3 s (LastWriteErrorText says which).
  [[nodiscard]] SerialStatus Write(std::span<const std::uint8_t> bytes);
  void Close();

  int PortNumber() const { return port_; }
  int Speed() const { return speed_; }
  Parity LineParity() const { return parity_; }
  LineSupport Support() const { return support_; }
  // Why the last Open, OpenPath or Reconfigure failed.
  std::string LastErrorText() const;
  // Why the last Write failed; any thread.
  std::string LastWriteErrorText() const;
  // The descriptor, for inspection (tcgetattr in tests); -1 when closed.
  int NativeHandle() const { return fd_; }

  // Called on the receive thread when the device goes away while open (adapter pulled,
  // other side hung up). The port then reports closed; Close() or Open() tidy up.
  void SetVanishedCallback(std::function<void()> callback);

 private:
  void ReceiveLoop();
  void StopThread();

  ByteSink& sink_;
  int port_ = 1;
  int speed_ = 9600;
  Parity parity_ = Parity::None;
  int fd_ = -1;
  int stopFd_ = -1;
  LineSupport support_;
  std::atomic<bool> vanished_{false};
  std::thread thread_;
  mutable std::mutex writeLock_;  // also guards writeError_
  std::mutex vanishedLock_;       // the callback may be replaced while the receive thread runs
  std::function<void()> onVanished_;
  std::string lastError_;
  std::string writeError_;
};

}  // namespace tarnwick
