#pragma once
// Helpers for the shell's Qt tests: a pseudo-terminal reachable as COMn, frames to feed the
// view, and readers for the log page.
#include <QColor>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "link/frame.h"
#include "log_page.h"
#include "main_view.h"
#include "session.h"
#include "tick_pacer.h"

namespace tarnwick::testing {

using Bytes = std::vector<std::uint8_t>;

// Waits on poll() for `count` bytes from `fd` (a pty's master), up to `limitMs` in all.
inline Bytes ReadPty(int fd, std::size_t count, int limitMs) {
  Bytes out;
  QDeadlineTimer deadline(limitMs);
  while (out.size() < count && !deadline.hasExpired()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0) break;
    std::uint8_t buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// A pty pair whose slave is COMn through a temporary ports folder. The session's port is
// closed when this goes, so no test leaves it open for the next.
class PtyCom {
 public:
  explicit PtyCom(Session& session, int n = 7) : session_(session), n_(n) {
    char name[256] = {};
    ok_ = folder_.isValid() && ::openpty(&master_, &slave_, name, nullptr, nullptr) == 0;
    slavePath_ = name;
    qputenv("TARNWICK_PORTS_DIR", folder_.path().toLocal8Bit());
    if (ok_) Link(n_);
  }
  ~PtyCom() {
    session_.Close();
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
    qunsetenv("TARNWICK_PORTS_DIR");
  }
  PtyCom(const PtyCom&) = delete;
  PtyCom& operator=(const PtyCom&) = delete;

  bool Ok() const { return ok_; }
  int Number() const { return n_; }
  QString SlavePath() const { return QString::fromStdString(slavePath_); }
  QString Folder() const { return folder_.path(); }

  // Another name for the same slave (a second COM number).
  bool Link(int n) const {
    const std::string link = folder_.path().toStdString() + "/com" + std::to_string(n);
    return ::symlink(slavePath_.c_str(), link.c_str()) == 0;
  }
  bool Unlink(int n) const {
    const std::string link = folder_.path().toStdString() + "/com" + std::to_string(n);
    return ::unlink(link.c_str()) == 0;
  }

  bool OpenPort(int speed = 9600, Parity parity = Parity::None) {
    return session_.Open(n_, speed, parity) == SerialStatus::Ok;
  }

  // Waits on poll() for `count` bytes from the master, up to 5 s in all.
  Bytes ReadMaster(std::size_t count) { return ReadPty(master_, count, 5000); }
  // True when nothing at all arrives within `ms`.
  bool MasterQuiet(int ms) {
    pollfd p{master_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 0;
  }
  bool WriteMaster(const Bytes& bytes) {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // Writes into the line from the slave side until the kernel takes no more: with nobody
  // reading the master, the session's next write finds the line stuck. True when full.
  bool FillLine() {
    if (slave_ < 0 || ::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK) != 0) {
      return false;
    }
    const Bytes block(4096, 0x55);
    while (::write(slave_, block.data(), block.size()) > 0) {
    }
    return errno == EAGAIN;
  }

 private:
  Session& session_;
  int n_;
  QTemporaryDir folder_;
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  bool ok_ = false;
};

// A device frame from a terminal: 5E, address, type, code, length, payload, sum, 16.
inline Bytes TerminalFrame(std::uint8_t type, std::uint8_t code, const Bytes& payload,
                           std::array<std::uint8_t, 4> address = {0x00, 0x00, 0x30, 0x39}) {
  Bytes f;
  f.reserve(payload.size() + 10);
  for (std::uint8_t b : {std::uint8_t{0x5E}, address[0], address[1], address[2], address[3], type,
                         code, static_cast<std::uint8_t>(payload.size())}) {
    f.push_back(b);
  }
  for (std::uint8_t b : payload) f.push_back(b);
  f.push_back(Sum8(f));
  f.push_back(0x16);
  return f;
}

inline Bytes TextPayload(const char* text) {
  Bytes b(text, text + std::char_traits<char>::length(text));
  return b;
}

// Hands bytes to the session's framing as the receive thread would, but stamped on the
// framing's own tick count, which the session's clock is far past: whatever the bytes hold,
// the next tick closes them. Bytes that must wait out the silence go through the pty.
inline void Receive(Session& session, const Bytes& bytes) {
  session.Framing().OnBytes(bytes);
}

// A session whose clock only the test moves: Tick() below moves it 10 ms a tick, so the view's
// timed rules, measured on the clock, see counted ticks as time.
class ClockedSession : public Session {
 public:
  ClockedSession() {
    SetClock([this] { return now.load(); });
  }
  // Read by the receive thread too, when bytes arrive.
  std::atomic<std::chrono::milliseconds> now{std::chrono::milliseconds{100000}};
};

inline void Tick(MainView& view, int times) {
  auto* clocked = dynamic_cast<ClockedSession*>(&view.TheSession());
  for (int i = 0; i < times; ++i) {
    if (clocked) clocked->now = clocked->now.load() + std::chrono::milliseconds{10};
    view.Tick();
  }
}

// Lets the framing close what Receive() handed it and the view decode it.
inline void Deliver(MainView& view, const Bytes& frame) {
  Receive(view.TheSession(), frame);
  Tick(view, 30);
}

struct LogEntry {
  QString text;
  QColor colour;
  bool operator==(const LogEntry&) const = default;
};

// One entry per paragraph of the log, with the colour of its text.
inline std::vector<LogEntry> LogEntries(const LogPage& log) {
  std::vector<LogEntry> out;
  for (QTextBlock b = log.Edit()->document()->begin(); b.isValid(); b = b.next()) {
    QColor colour;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      colour = it.fragment().charFormat().foreground().color();
      break;
    }
    out.push_back({b.text(), colour});
  }
  // The document always ends with the empty paragraph after the last line break.
  if (!out.empty() && out.back().text.isEmpty()) out.pop_back();
  return out;
}

inline const QColor kBlackColour(0, 0, 0);
inline const QColor kRedColour(255, 0, 0);
inline const QColor kBlueColour(0, 0, 255);

}  // namespace tarnwick::testing
