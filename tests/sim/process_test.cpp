// The real tarnwick-sim program on a pseudo-terminal: started as a process, talked to through
// the slave it prints, the way the tool and the end-to-end tests use it. Waiting is for I/O
// (poll with a generous limit), never a sleep.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "link/frame.h"
#include "link/serial_port.h"
#include "link_harness.h"

namespace tarnwick::sim::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tarnwick::testing::StartChild;
using tarnwick::testing::StartedChild;

// Limit in milliseconds for one wait, not for a whole test. poll() returns as soon as something
// happens, so a passing test doesn't spend this time.
constexpr int kIoLimitMs = 10000;

// Owns the child process and the read end of its output. Stop() normally ends and reaps the child;
// when a failed ASSERT leaves the test early, the destructor kills and reaps it instead, so
// neither a running program nor a zombie outlives the test.
class SimProcess {
 public:
  SimProcess(const std::vector<std::string>& args, const fs::path& portsDir,
             const fs::path& stderrFile) {
    const StartedChild child = StartChild("tarnwick-sim", args, portsDir, stderrFile);
    pid_ = child.pid;
    stdout_ = child.stdoutFd;
  }

  ~SimProcess() {
    // Once waitpid has collected the child, its pid may belong to another process, so a reaped
    // child must not be signalled. The pid_ > 0 check matters too: kill() with -1 would signal
    // every process the user may signal.
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
  }

  // The first line the program prints: its device path.
  std::string FirstLine() {
    std::string line;
    char c = 0;
    // One byte per read, so nothing beyond the newline is taken from the stream. The cap ends the
    // loop for a program that prints without a newline.
    while (line.size() < 256) {
      pollfd p{stdout_, POLLIN, 0};
      // A timeout, end of output, a read error and the newline all end the line here, so the
      // caller may get a partial or empty string and has to check it.
      if (::poll(&p, 1, kIoLimitMs) <= 0 || ::read(stdout_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

  // Exit status after SIGTERM (or after it ended by itself), -1 when it did not end in time.
  int Stop(bool signal = true) {
    if (signal) ::kill(pid_, SIGTERM);
    // A pidfd turns "the process ended" into something poll() can wait for with a limit.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    // The pidfd becomes readable when the process exits but doesn't collect the exit status;
    // waitpid below still has to.
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      const int ready = ::poll(&p, 1, kIoLimitMs);
      ::close(pidfd);
      // reaped_ stays false on this path, so the destructor still kills a child that ignored the
      // signal.
      if (ready <= 0) return -1;
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    // Death by a signal gives 128 plus its number: an unhandled SIGTERM (15) would give 143.
    // Expecting 0 after a signalled stop therefore also checks that the program catches SIGTERM
    // and exits normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // gtest's ASSERT macros can't be used in a constructor, so the test checks the start here before
  // it uses the process.
  bool Started() const { return pid_ > 0 && stdout_ >= 0; }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  bool reaped_ = false;
};

// A terminal starts in line mode, holding input until a newline, echoing it and translating
// control characters, which would spoil binary frames. O_NOCTTY keeps it from becoming the test's
// controlling terminal. The caller closes the descriptor.
int OpenRaw(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return -1;
  termios t{};
  ::tcgetattr(fd, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
  return fd;
}

// Reads until one whole device frame (by its length byte) has arrived.
std::optional<Bytes> ReadFrame(int fd, int limitMs = kIoLimitMs) {
  Bytes got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Byte 7 is the payload length; eight bytes come before the payload, a checksum and the
    // closing 16 after it. The probe 5E FF FF FF FF B0 E3 01 00 EE 16 has length 1 and so 11
    // bytes. The size check comes first because got[7] must exist.
    if (got.size() >= 8 && got.size() >= std::size_t{got[7]} + 10) {
      return Bytes(got.begin(), got.begin() + got[7] + 10);
    }
    // Short slices bring the loop back to its deadline check while the line is quiet.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    std::uint8_t buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    got.insert(got.end(), buffer, buffer + n);
  }
  return std::nullopt;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SimProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(std::string(TARNWICK_BINARY_DIR) + "/tarnwick-sim"))
        << "build the tarnwick-sim target first";
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/tarnwick-sim-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // Runs after the test body's locals are destroyed, so the simulator has ended before its folder
  // goes.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Ports() const { return dir_ / "ports"; }
  fs::path Stderr() const { return dir_ / "stderr.txt"; }

  fs::path dir_;
};

TEST_F(SimProcessTest, AnswersTheConnectProbeOnItsPtyAndCleansUpItsComLink) {
  SimProcess sim({"--kind", "th", "--com", "9", "--trace"}, Ports(), Stderr());
  ASSERT_TRUE(sim.Started());
  const std::string path = sim.FirstLine();
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  EXPECT_EQ(fs::read_symlink(Ports() / "com9"), path);

  const int fd = OpenRaw(path);
  ASSERT_GE(fd, 0);
  const Bytes probe = Hex("5E FF FF FF FF B0 E3 01 00 EE 16");
  ASSERT_EQ(::write(fd, probe.data(), probe.size()), static_cast<ssize_t>(probe.size()));
  const auto reply = ReadFrame(fd);
  ASSERT_TRUE(reply) << ReadFile(Stderr());
  EXPECT_TRUE(CheckFrame(*reply));
  // Address 00 00 30 39 is 12345, the unit's own, although the probe went to FF FF FF FF.
  EXPECT_EQ(Bytes(reply->begin(), reply->begin() + 7), Hex("5E 00 00 30 39 B0 E3"));
  ::close(fd);

  EXPECT_EQ(sim.Stop(), 0);
  // symlink_status looks at the link itself. Following it would report a leftover link as absent
  // once its pseudo-terminal is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Ports() / "com9")));
  const std::string log = ReadFile(Stderr());
  EXPECT_NE(log.find("RX 5E FF FF FF FF B0 E3 01 00 EE 16  | 温度 读版本，校验正确"),
            std::string::npos)
      << log;
}

// The tool's own port, opened by its COM name through the override folder, keeping what it
// receives.
class CollectingPort : public ByteSink {
 public:
  // Members are destroyed in reverse order, received_ and mutex_ before port. Closing here stops
  // the port while everything OnBytes uses still exists.
  ~CollectingPort() { port.Close(); }
  Bytes WaitForFrame() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(kIoLimitMs), [&] {
      return received_.size() >= 8 && received_.size() >= std::size_t{received_[7]} + 10;
    });
    // After a timeout this is whatever has arrived, perhaps nothing, so callers check the size
    // before indexing.
    return received_;
  }

  SerialPort port{*this};

 protected:
  void OnBytes(std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(mutex_);
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Bytes received_;
};

TEST_F(SimProcessTest, TheToolsPortReachesItAsComN) {
  SimProcess sim({"--kind", "angle", "--com", "11"}, Ports(), Stderr());
  ASSERT_TRUE(sim.Started());
  ASSERT_FALSE(sim.FirstLine().empty());
  ::setenv("TARNWICK_PORTS_DIR", Ports().c_str(), 1);
  {
    // The inner block closes the tool's port before the folder override is removed and the
    // simulator stopped.
    CollectingPort tool;
    ASSERT_EQ(tool.port.Open(11, 9600, Parity::None), SerialStatus::Ok)
        << tool.port.LastErrorText();
    ASSERT_EQ(tool.port.Write(BuildFrame(0xB2, 0xE3).value()), SerialStatus::Ok);
    const Bytes reply = tool.WaitForFrame();
    ASSERT_GE(reply.size(), 11u) << ReadFile(Stderr());
    EXPECT_TRUE(CheckFrame(reply));
    EXPECT_EQ(reply[5], 0xB2);
    EXPECT_EQ(reply[6], 0xE3);
  }
  ::unsetenv("TARNWICK_PORTS_DIR");
  EXPECT_EQ(sim.Stop(), 0);
}

TEST_F(SimProcessTest, AlarmAcknowledgementIsNotedOnStderr) {
  SimProcess sim({"--kind", "smoke", "--report-every", "0.2", "--alarm-every", "1"}, Ports(),
                 Stderr());
  ASSERT_TRUE(sim.Started());
  const int fd = OpenRaw(sim.FirstLine());
  ASSERT_GE(fd, 0);
  const auto alarm = ReadFrame(fd);
  ASSERT_TRUE(alarm);
  ASSERT_EQ((*alarm)[6], 0x02);
  // The four address bytes follow the leading 5E. The acknowledgement is 5E, that address and 16,
  // six bytes in all.
  const auto ack = AlarmAck(std::span<const std::uint8_t, 4>(alarm->data() + 1, 4));
  ASSERT_EQ(::write(fd, ack.data(), ack.size()), 6);
  // Another report after the acknowledgement's quiet gap shows it has been taken in.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ReadFrame(fd));
  ::close(fd);
  EXPECT_EQ(sim.Stop(), 0);
  EXPECT_NE(ReadFile(Stderr()).find("alarm acknowledgement received: 5E 00 00 30 39 16"),
            std::string::npos)
      << ReadFile(Stderr());
}

TEST_F(SimProcessTest, ServesAnExistingDevice) {
  // A pty pair stands in for a USB adapter: the simulator takes the slave, the test the master.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  SimProcess sim({"--kind", "vibration", "--device", slave, "--speed", "115200"}, Ports(),
                 Stderr());
  ASSERT_TRUE(sim.Started());
  ASSERT_EQ(sim.FirstLine(), slave);
  const Bytes read = Hex("5E FF FF FF FF B5 E2 01 00 F2 16");
  ASSERT_EQ(::write(master, read.data(), read.size()), static_cast<ssize_t>(read.size()));
  const auto reply = ReadFrame(master);
  ASSERT_TRUE(reply) << ReadFile(Stderr());
  EXPECT_TRUE(CheckFrame(*reply));
  EXPECT_EQ((*reply)[6], 0xE2);
  EXPECT_EQ((*reply)[7], 28);
  // The master stays open until the simulator has stopped; closing it earlier would hang up the
  // slave under the running program.
  EXPECT_EQ(sim.Stop(), 0);
  ::close(master);
}

// A short production line: polled the way a station watches for units, it shows two units one
// after the other, then stays silent with the line open until it is stopped.
TEST_F(SimProcessTest, PlaysAProductionLine) {
  SimProcess sim({"--kind", "th", "--units", "2", "--swap-gap", "0.2", "--trace"}, Ports(),
                 Stderr());
  ASSERT_TRUE(sim.Started());
  const int fd = OpenRaw(sim.FirstLine());
  ASSERT_GE(fd, 0);
  const Bytes probe = Hex("5E FF FF FF FF B0 E3 01 00 EE 16");
  std::vector<Bytes> units;  // addresses of the units that answered, in order
  int silentPolls = 0;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  // Silence between the units can't end the loop, as only one address is known by then, and any
  // answer resets the count. Three unanswered polls in a row after the second unit mean the line
  // has gone quiet.
  while (!(units.size() >= 2 && silentPolls >= 3) && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(::write(fd, probe.data(), probe.size()), static_cast<ssize_t>(probe.size()));
    const auto reply = ReadFrame(fd, 1000);
    if (!reply) {
      ++silentPolls;
      continue;
    }
    silentPolls = 0;
    const Bytes address(reply->begin() + 1, reply->begin() + 5);
    // Compares with the latest address only: repeated answers from one unit count once, while a
    // unit that came back after another would add an entry and fail the check below.
    if (units.empty() || units.back() != address) units.push_back(address);
  }
  ::close(fd);
  EXPECT_EQ(units, (std::vector<Bytes>{Hex("00 00 30 39"), Hex("00 00 30 3A")}));
  EXPECT_EQ(sim.Stop(), 0) << "still running after the last unit";
  const std::string log = ReadFile(Stderr());
  for (const char* line :
       {"playing a production line of 2 th terminals", "unit 1 plugged in", "unit 1 unplugged",
        "unit 2 plugged in", "unit 2 unplugged; that was the last unit"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

TEST_F(SimProcessTest, HangupClosesTheLine) {
  SimProcess sim({"--kind", "level", "--hangup-after", "0.5"}, Ports(), Stderr());
  ASSERT_TRUE(sim.Started());
  const int fd = OpenRaw(sim.FirstLine());
  ASSERT_GE(fd, 0);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, kIoLimitMs), 1);
  // POLLHUP is reported without being requested; the slave side gets it when the master is closed.
  EXPECT_TRUE(p.revents & POLLHUP);
  ::close(fd);
  // No signal this time: the program has to end by itself after the hangup.
  EXPECT_EQ(sim.Stop(false), 0);
}

}  // namespace
}  // namespace tarnwick::sim::testing
