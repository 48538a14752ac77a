#pragma once
// CXSerial: one serial line on POSIX termios. 8 data bits, 1 stop bit, parity none/odd/even,
// no flow control, DTR and RTS cleared. A receive thread blocks in poll() on the port and a
// stop eventfd and hands every byte, in order, to OnReceive().
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include <termios.h>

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

// Pure: the raw termios the port applies for a speed and a parity (false for a speed that is
// not one of kSpeeds or a parity outside 0..2).
[[nodiscard]] bool MakeLineSettings(termios& t, int speed, int parity);

class CXSerial {
 public:
  CXSerial();
  virtual ~CXSerial();
  CXSerial(const CXSerial&) = delete;
  CXSerial& operator=(const CXSerial&) = delete;

  // Opens COMn (through the COM-name mapping) and closes it again; never touches this object.
  [[nodiscard]] static SerialStatus Probe(int n);

  // Closes an open port first. A device that opened but refused a setting is closed again.
  [[nodiscard]] SerialStatus Open(int n, int speed, int parity);
  // Same as Open on an explicit device path (tests, the simulator's --device).
  [[nodiscard]] SerialStatus OpenPath(const std::string& path, int speed, int parity);
  [[nodiscard]] SerialStatus Reconfigure(int speed, int parity);
  [[nodiscard]] bool IsOpen() const;
  // Writes everything in chunks of 1024 under the write lock. False when the port is closed
  // or a chunk stays stuck for about 3 s.
  [[nodiscard]] bool Write(std::span<const std::uint8_t> bytes);
  void Close();

  int PortNumber() const { return port_; }
  int Speed() const { return speed_; }
  int ParityCode() const { return parity_; }
  LineSupport Support() const { return support_; }
  std::string LastErrorText() const;
  // The descriptor, for inspection (tcgetattr in tests); -1 when closed.
  int NativeHandle() const { return fd_; }

  // Called on the receive thread when the device goes away while open (adapter pulled,
  // other side hung up). The port then reports closed; Close() or Open() tidy up.
  void SetVanishedCallback(std::function<void()> callback);

 protected:
  // Receive thread, once per byte, in order.
  virtual void OnReceive(std::uint8_t byte) = 0;

 private:
  void ReceiveLoop();
  void StopThread();

  int port_ = 1;
  int speed_ = 9600;
  int parity_ = 0;
  int fd_ = -1;
  int stopFd_ = -1;
  LineSupport support_;
  std::atomic<bool> vanished_{false};
  std::thread thread_;
  std::mutex writeLock_;
  std::mutex vanishedLock_;  // the callback may be replaced while the receive thread runs
  std::function<void()> onVanished_;
  std::string lastError_;
};

}  // namespace tarnwick
