// What the serial port is on every system: COM names, its write queue, the stuck clock's start,
// the loss report and the close; the device itself (open, line settings, the port's thread) is in
// the platform's twin under platform/.
#include "link/serial_port.h"

#include "link/com_names.h"

namespace tarnwick {

SerialStatus SerialPort::Open(int n, int speed, Parity parity) {
  const std::string path = ComDevicePath(n);
  if (path.empty()) {
    Close();
    port_ = n;
    lastError_ = "COM" + std::to_string(n) + ": no device for this number";
    return SerialStatus::Missing;
  }
  const SerialStatus status = OpenPath(path, speed, parity);
  port_ = n;
  return status;
}

void SerialPort::StartLine() {
  vanished_ = false;
  loss_ = PortLoss::None;
  {
    std::lock_guard lock(queueLock_);
    queue_.clear();
    stopping_ = false;
    accepting_ = true;
    writeError_.clear();
  }
  thread_ = std::thread([this] { PortLoop(); });
}

bool SerialPort::IsOpen() const {
  return fd_ >= 0 && !vanished_.load();
}

SerialStatus SerialPort::Write(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(queueLock_);
  if (!accepting_) return SerialStatus::Closed;
  if (bytes.empty()) return SerialStatus::Ok;
  if (bytes.size() > kMaxQueued - queue_.size()) return SerialStatus::QueueFull;
  // The stuck clock runs from the moment there is something to send.
  if (queue_.empty()) lastProgress_ = Clock::now();
  queue_.insert(queue_.end(), bytes.begin(), bytes.end());
  Wake();  // under the lock: Close releases the wake-up only after it stopped accepting
  return SerialStatus::Ok;
}

std::size_t SerialPort::Queued() const {
  std::lock_guard lock(queueLock_);
  return queue_.size();
}

SerialStatus SerialPort::WaitUntilWritten() {
  std::unique_lock lock(queueLock_);
  queueChanged_.wait(lock, [this] { return queue_.empty() || !accepting_; });
  return accepting_ ? SerialStatus::Ok : SerialStatus::Closed;
}

void SerialPort::SetStuckLimit(std::chrono::milliseconds limit) {
  std::lock_guard lock(queueLock_);
  stuckLimit_ = limit;
  if (accepting_) Wake();
}

void SerialPort::Close() {
  {
    std::lock_guard lock(queueLock_);
    accepting_ = false;
  }
  queueChanged_.notify_all();
  StopThread();
  bool dropped = false;
  {
    std::lock_guard lock(queueLock_);
    dropped = !queue_.empty();
    queue_.clear();
  }
  if (fd_ >= 0) {
    // What the driver still holds would keep the close waiting on a line that takes nothing.
    if (dropped) DropUnsent();
    CloseDevice();
  }
  fd_ = -1;
  vanished_ = false;
  loss_ = PortLoss::None;
}

void SerialPort::Lose(PortLoss why) {
  // The driver's share of a stuck line would keep a later close() waiting.
  if (why == PortLoss::Stuck) DropUnsent();
  {
    std::lock_guard lock(queueLock_);
    accepting_ = false;
    queue_.clear();
    if (why == PortLoss::Stuck) writeError_ = "write: the line takes no more data";
    loss_ = why;
    vanished_ = true;
  }
  queueChanged_.notify_all();
  std::function<void()> tell;
  {
    std::lock_guard lock(vanishedLock_);
    tell = onVanished_;
  }
  if (tell) tell();
}

std::string SerialPort::LastErrorText() const {
  return lastError_;
}

std::string SerialPort::LastWriteErrorText() const {
  std::lock_guard lock(queueLock_);
  return writeError_;
}

void SerialPort::SetVanishedCallback(std::function<void()> callback) {
  std::lock_guard lock(vanishedLock_);
  onVanished_ = std::move(callback);
}

bool SerialPort::StoppingNow() const {
  std::lock_guard lock(queueLock_);
  return stopping_;
}

}  // namespace tarnwick
