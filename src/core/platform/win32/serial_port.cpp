#include "link/serial_port.h"

#include <algorithm>

#include "link/com_names.h"
#include "wide_text.h"

// The Win32 twin of the serial port: the same queue, stuck clock and loss reports as on POSIX,
// on overlapped I/O. The port's thread keeps one read and at most one write in flight and
// sleeps in WaitForMultipleObjects on them and a wake-up event. Windows keeps handle values
// within 32 bits (HandleToLong / LongToHandle), so fd_ and wakeFd_ carry the port's handle and
// the wake-up event.

namespace tarnwick {

namespace {

constexpr std::size_t kChunk = 1024;  // matches the driver queues the terminals were built for
constexpr std::chrono::milliseconds kLivenessCheck{1000};

HANDLE H(int value) {
  return LongToHandle(value);
}

SerialStatus StatusFromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
      return SerialStatus::Missing;
    // Windows answers "access denied" when another program holds the port.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return SerialStatus::Busy;
    default:
      return SerialStatus::Failed;
  }
}

// Opens a COM device the way the port uses it: exclusive (no sharing), overlapped.
SerialStatus OpenDevice(const std::string& path, HANDLE& out, std::string& error) {
  out = INVALID_HANDLE_VALUE;
  const HANDLE h = ::CreateFileW(win32::Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    error = path + ": " + win32::ErrorText(code);
    return StatusFromError(code);
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (::GetFileType(h) != FILE_TYPE_CHAR || !::GetCommState(h, &dcb)) {
    ::CloseHandle(h);
    error = path + ": not a serial line";
    return SerialStatus::NotATty;
  }
  out = h;
  return SerialStatus::Ok;
}

BYTE ParityCode(Parity parity) {
  switch (parity) {
    case Parity::Odd:
      return ODDPARITY;
    case Parity::Even:
      return EVENPARITY;
    default:
      return NOPARITY;
  }
}

bool IsSpeed(int speed) {
  return std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) != std::end(kSpeeds);
}

// Ends an operation in flight and waits until the driver has let go of its buffer.
void CancelAndWait(HANDLE port, OVERLAPPED& op, bool& inFlight) {
  if (!inFlight) return;
  ::CancelIoEx(port, &op);
  DWORD ignored = 0;
  (void)::GetOverlappedResult(port, &op, &ignored, TRUE);
  inFlight = false;
}

}  // namespace

SerialPort::SerialPort(ByteSink& sink) : sink_(sink) {}

SerialPort::~SerialPort() {
  Close();
}

SerialStatus SerialPort::Probe(int n) {
  const std::string path = ComDevicePath(n);
  if (path.empty()) return SerialStatus::Missing;
  HANDLE h = INVALID_HANDLE_VALUE;
  std::string ignored;
  const SerialStatus status = OpenDevice(path, h, ignored);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  return status;
}

SerialStatus SerialPort::OpenPath(const std::string& path, int speed, Parity parity) {
  Close();
  parity_ = parity;
  speed_ = speed;
  support_ = {};

  HANDLE h = INVALID_HANDLE_VALUE;
  if (SerialStatus s = OpenDevice(path, h, lastError_); s != SerialStatus::Ok) return s;
  (void)::SetupComm(h, 4096, 4096);
  // A read waits for the first byte, then returns once the line has been quiet for 2 ms (or
  // the buffer is full); writes never time out (the stuck clock decides).
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 2;
  (void)::SetCommTimeouts(h, &timeouts);
  (void)::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
  fd_ = HandleToLong(h);
  // A device that refused a setting is closed again, so nobody sees a half-open port.
  if (SerialStatus s = Reconfigure(speed, parity); s != SerialStatus::Ok) {
    ::CloseHandle(h);
    fd_ = -1;
    return s;
  }
  // The DCB cleared DTR and RTS where the device has them; a device without modem lines (a
  // pty behind Wine) answers "not supported" (error 50).
  if (!::EscapeCommFunction(h, CLRDTR) || !::EscapeCommFunction(h, CLRRTS)) {
    support_.modemLines = false;
  }

  const HANDLE wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wake == nullptr) {
    lastError_ = "CreateEvent: " + win32::ErrorText(::GetLastError());
    ::CloseHandle(h);
    fd_ = -1;
    return SerialStatus::Failed;
  }
  wakeFd_ = HandleToLong(wake);
  StartLine();
  return SerialStatus::Ok;
}

SerialStatus SerialPort::Reconfigure(int speed, Parity parity) {
  if (!IsOpen()) return SerialStatus::Closed;
  const HANDLE h = H(fd_);
  auto refused = [&] {
    lastError_ = "line settings refused: " + std::to_string(speed) + " bit/s, parity " +
                 std::to_string(static_cast<int>(parity));
    return SerialStatus::BadSetting;
  };
  if (!IsSpeed(speed) ||
      (parity != Parity::None && parity != Parity::Odd && parity != Parity::Even)) {
    return refused();
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(h, &dcb)) return refused();
  dcb.BaudRate = static_cast<DWORD>(speed);
  dcb.ByteSize = 8;
  dcb.StopBits = ONESTOPBIT;
  dcb.Parity = ParityCode(parity);
  dcb.fBinary = TRUE;
  dcb.fParity = parity != Parity::None;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  if (!::SetCommState(h, &dcb)) {
    // A device without modem lines refuses the DTR and RTS part alone ("not supported"):
    // what counts is whether the speed and the frame were taken.
    const DWORD error = ::GetLastError();
    DCB applied{};
    applied.DCBlength = sizeof applied;
    if (error != ERROR_NOT_SUPPORTED || !::GetCommState(h, &applied) ||
        applied.BaudRate != dcb.BaudRate || applied.ByteSize != 8) {
      return refused();
    }
    support_.modemLines = false;
  }
  speed_ = speed;
  parity_ = parity;
  // A pty behind Wine takes the request but drops the parity bit: a device without parity.
  DCB applied{};
  applied.DCBlength = sizeof applied;
  support_.parity = parity == Parity::None ||
                    (::GetCommState(h, &applied) && applied.Parity == ParityCode(parity));
  return SerialStatus::Ok;
}

void SerialPort::Wake() {
  if (wakeFd_ >= 0) ::SetEvent(H(wakeFd_));
}

void SerialPort::StopThread() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(queueLock_);
      stopping_ = true;
      drainEnd_ = Clock::now() + kCloseDrain;
      Wake();
    }
    thread_.join();
  }
  if (wakeFd_ >= 0) ::CloseHandle(H(wakeFd_));
  wakeFd_ = -1;
}

// Writes go out through overlapped operations in PortLoop; nothing is handed over here.
bool SerialPort::Drain() {
  return true;
}

void SerialPort::PortLoop() {
  using std::chrono::milliseconds;
  const HANDLE port = H(fd_);
  const HANDLE wake = H(wakeFd_);
  std::uint8_t readBuffer[kChunk];
  std::uint8_t writeBuffer[kChunk];
  OVERLAPPED readOp{};
  OVERLAPPED writeOp{};
  readOp.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  writeOp.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool reading = false;
  bool writing = false;
  DWORD writeSize = 0;
  // Why the loop ended: None for a stop, else what to report.
  PortLoss loss = PortLoss::None;

  auto finishWrite = [&](DWORD n) {
    writing = false;
    std::lock_guard lock(queueLock_);
    // Only this thread takes from the front, so the copied bytes are still the first ones.
    queue_.erase(queue_.begin(), queue_.begin() + std::min<std::size_t>(n, queue_.size()));
    lastProgress_ = Clock::now();
    if (queue_.empty()) queueChanged_.notify_all();
  };
  auto writeFailed = [&](DWORD error) {
    std::lock_guard lock(queueLock_);
    writeError_ = "write: " + win32::ErrorText(error);
  };

  if (readOp.hEvent == nullptr || writeOp.hEvent == nullptr) loss = PortLoss::Vanished;
  while (loss == PortLoss::None) {
    bool pending = false;
    bool stopping = false;
    Clock::time_point stuckAt;
    Clock::time_point drainEnd;
    {
      std::lock_guard lock(queueLock_);
      pending = !queue_.empty();
      stopping = stopping_;
      stuckAt = lastProgress_ + stuckLimit_;
      drainEnd = drainEnd_;
    }
    const auto now = Clock::now();
    // Closing: hand over what is queued while there is time, and report nothing.
    if (stopping && (!pending || now >= drainEnd)) break;
    if (pending && !stopping && now >= stuckAt) {
      loss = PortLoss::Stuck;
      break;
    }

    if (!reading && !stopping) {
      ::ResetEvent(readOp.hEvent);
      DWORD n = 0;
      if (::ReadFile(port, readBuffer, kChunk, &n, &readOp)) {
        if (n > 0) sink_.OnBytes(std::span<const std::uint8_t>(readBuffer, n));
        continue;
      }
      if (::GetLastError() != ERROR_IO_PENDING) {
        loss = PortLoss::Vanished;  // the adapter was pulled or the other side hung up
        break;
      }
      reading = true;
    }
    if (pending && !writing) {
      {
        std::lock_guard lock(queueLock_);
        writeSize = static_cast<DWORD>(std::min(kChunk, queue_.size()));
        std::copy_n(queue_.begin(), writeSize, writeBuffer);
      }
      ::ResetEvent(writeOp.hEvent);
      DWORD n = 0;
      if (::WriteFile(port, writeBuffer, writeSize, &n, &writeOp)) {
        finishWrite(n);
        continue;
      }
      if (const DWORD error = ::GetLastError(); error != ERROR_IO_PENDING) {
        writeFailed(error);
        loss = PortLoss::Vanished;
        break;
      }
      writing = true;
    }

    // A pending read does not always end when the device goes (a pty behind Wine whose other
    // side closed): a quiet line is asked after its state every kLivenessCheck.
    DWORD timeout = static_cast<DWORD>(kLivenessCheck.count());
    if (pending) {
      const auto until = stopping ? std::min(stuckAt, drainEnd) : stuckAt;
      const auto left = std::chrono::ceil<milliseconds>(until - now).count();
      timeout =
          std::min(timeout, static_cast<DWORD>(std::clamp<milliseconds::rep>(left, 0, 60'000)));
    }
    HANDLE handles[3];
    DWORD count = 0;
    handles[count++] = wake;
    const DWORD readIndex = reading ? count : MAXDWORD;
    if (reading) handles[count++] = readOp.hEvent;
    const DWORD writeIndex = writing ? count : MAXDWORD;
    if (writing) handles[count++] = writeOp.hEvent;
    const DWORD woke = ::WaitForMultipleObjects(count, handles, FALSE, timeout);
    if (woke == WAIT_FAILED) {
      loss = PortLoss::Vanished;
      break;
    }
    if (woke == WAIT_TIMEOUT && !stopping) {
      // Gone: "not ready" (Wine's pty), "access denied" or "bad command" (a pulled adapter).
      // A device that does not answer the call at all is not taken for gone.
      DWORD errors = 0;
      if (!::ClearCommError(port, &errors, nullptr) && ::GetLastError() != ERROR_NOT_SUPPORTED) {
        loss = PortLoss::Vanished;
        break;
      }
    }
    // Each operation is looked at whether or not it was the one that woke the wait.
    DWORD n = 0;
    if (reading && (woke == WAIT_OBJECT_0 + readIndex ||
                    ::WaitForSingleObject(readOp.hEvent, 0) == WAIT_OBJECT_0)) {
      reading = false;
      if (::GetOverlappedResult(port, &readOp, &n, FALSE)) {
        if (n > 0) sink_.OnBytes(std::span<const std::uint8_t>(readBuffer, n));
      } else if (!StoppingNow()) {
        loss = PortLoss::Vanished;
        break;
      }
    }
    if (writing && (woke == WAIT_OBJECT_0 + writeIndex ||
                    ::WaitForSingleObject(writeOp.hEvent, 0) == WAIT_OBJECT_0)) {
      if (::GetOverlappedResult(port, &writeOp, &n, FALSE)) {
        finishWrite(n);
      } else {
        writing = false;
        writeFailed(::GetLastError());
        loss = PortLoss::Vanished;
        break;
      }
    }
  }
  CancelAndWait(port, readOp, reading);
  CancelAndWait(port, writeOp, writing);
  if (readOp.hEvent) ::CloseHandle(readOp.hEvent);
  if (writeOp.hEvent) ::CloseHandle(writeOp.hEvent);
  if (loss != PortLoss::None && !StoppingNow()) Lose(loss);
  // A stop arrived while the loop was ending on its own: the owner's Close tidies up.
}

void SerialPort::DropUnsent() {
  (void)::PurgeComm(H(fd_), PURGE_TXABORT | PURGE_TXCLEAR);
}

void SerialPort::CloseDevice() {
  ::CloseHandle(H(fd_));
}

}  // namespace tarnwick
