#pragma once
// A pseudo-terminal pair whose slave is reachable as COMn through a temporary ports folder,
// and a port that collects what it receives.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "link/serial_port.h"

namespace tarnwick::testing {

// Keeps every byte the port hands over.
class ByteCollector : public ByteSink {
 public:
  // Waits (for I/O, not for time) until `count` bytes have arrived or the deadline passes.
  std::vector<std::uint8_t> WaitFor(std::size_t count,
                                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
    return received_;
  }
  std::size_t Count() {
    std::lock_guard lock(mutex_);
    return received_.size();
  }

 protected:
  void OnBytes(std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(mutex_);
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> received_;
};

class CollectingPort : public ByteCollector, public SerialPort {
 public:
  CollectingPort() : SerialPort(static_cast<ByteCollector&>(*this)) {}
  ~CollectingPort() { Close(); }
};

class PtyTest : public ::testing::Test {
 protected:
  static constexpr int kCom = 7;

  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    slavePath_ = name;
    char tmpl[] = "/tmp/tarnwick-ports-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    ::setenv("TARNWICK_PORTS_DIR", folder_.c_str(), 1);
    std::filesystem::create_symlink(slavePath_, folder_ / ("com" + std::to_string(kCom)));
  }

  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    std::filesystem::remove_all(folder_);
    ::unsetenv("TARNWICK_PORTS_DIR");
  }

  void CloseMaster() {
    ::close(master_);
    master_ = -1;
  }

  // Reads `count` bytes from the master, waiting on poll() up to 10 s in all.
  std::vector<std::uint8_t> ReadMaster(std::size_t count) {
    std::vector<std::uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      std::uint8_t buf[4096];
      const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - out.size()));
      if (n > 0) out.insert(out.end(), buf, buf + n);
    }
    return out;
  }

  void WriteMaster(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0);
      done += static_cast<std::size_t>(n);
    }
  }

  // Writes into the line from the slave side until the kernel takes no more: with nobody
  // reading the master, the port's next write finds the line stuck.
  void FillLine() {
    ASSERT_EQ(::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK), 0);
    const std::vector<std::uint8_t> block(4096, 0x55);
    while (::write(slave_, block.data(), block.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  std::filesystem::path folder_;
};

inline std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return v;
}

}  // namespace tarnwick::testing
