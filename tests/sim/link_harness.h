#pragma once
// The simulator and the tool's own receive framing on one simulated line, ticked together: what
// the simulator writes reaches the tool byte by byte, and the tool's framing decides what a
// message is. Time is the tick count; nothing sleeps.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/frame.h"
#include "link/framing.h"
#include "sim/simulator.h"

namespace tarnwick::sim::testing {

// "5E FF 0a" -> bytes; spaces and "|" separators are skipped.
inline Bytes Hex(std::string_view text) {
  Bytes out;
  int high = -1;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
    const int v = std::isdigit(static_cast<unsigned char>(c))
                      ? c - '0'
                      : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

inline Bytes Command(std::uint8_t type, std::uint8_t code, const Bytes& payload = {}) {
  return payload.empty() ? BuildFrame(type, code).value()
                         : BuildFrame(type, code, std::span<const std::uint8_t>(payload)).value();
}

inline Bytes PayloadOf(const Bytes& frame) {
  return Bytes(frame.begin() + 8, frame.begin() + 8 + frame.at(7));
}

// A message the tool's framing closed and handed on.
struct ToolMessage {
  enum class Route { Frame, SerialUpgrade, NbUpgrade };
  Route route = Route::Frame;
  Bytes bytes;
  std::int64_t tick = 0;  // simulator tick at which the tool closed it
};

struct Burst {
  std::int64_t tick = 0;  // simulator tick at which it was written
  Bytes bytes;
};

class LinkHarness {
 public:
  explicit LinkHarness(SimConfig config = {})
      : sim_(std::move(config), [this](std::int64_t tick, std::string_view line) {
          log.emplace_back(line);
          logTicks.push_back(tick);
        }) {
    receivers_.onFrame = [this](std::span<const std::uint8_t> frame, FrameHeader) {
      messages_.push_back(
          {ToolMessage::Route::Frame, Bytes(frame.begin(), frame.end()), sim_.Now()});
    };
    receivers_.serialUpgradeVisible = [] { return true; };
    receivers_.onSerialUpgrade = [this](std::span<const std::uint8_t> m, std::uint8_t) {
      messages_.push_back(
          {ToolMessage::Route::SerialUpgrade, Bytes(m.begin(), m.end()), sim_.Now()});
    };
    receivers_.nbUpgradeVisible = [] { return true; };
    receivers_.onNbUpgrade = [this](std::span<const std::uint8_t> m, std::uint8_t) {
      messages_.push_back({ToolMessage::Route::NbUpgrade, Bytes(m.begin(), m.end()), sim_.Now()});
    };
  }

  Simulator& Sim() { return sim_; }

  // The tool writes: the bytes reach the simulator at once.
  void ToolWrites(std::span<const std::uint8_t> bytes) { sim_.OnBytes(bytes); }

  void Tick() {
    sim_.Tick();
    for (Bytes& burst : sim_.TakeWrites()) {
      for (std::uint8_t b : burst) framing_.OnByte(b);
      bursts.push_back({sim_.Now(), std::move(burst)});
    }
    framing_.Tick(receivers_);
  }

  void RunTicks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  // The next message the tool accepts (a frame passing its check, or an upgrade reply); none
  // when `maxTicks` pass without one.
  std::optional<ToolMessage> NextMessage(int maxTicks = 1000) {
    for (int i = 0; messages_.empty() && i < maxTicks; ++i) Tick();
    if (messages_.empty()) return std::nullopt;
    ToolMessage m = std::move(messages_.front());
    messages_.pop_front();
    return m;
  }

  // Writes a command and returns what the tool gets back first.
  std::optional<ToolMessage> Exchange(std::span<const std::uint8_t> bytes, int maxTicks = 1000) {
    ToolWrites(bytes);
    return NextMessage(maxTicks);
  }

  [[nodiscard]] bool LogHas(std::string_view text) const {
    for (const auto& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Tick of the first log line holding `text`.
  [[nodiscard]] std::optional<std::int64_t> LogTick(std::string_view text) const {
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].find(text) != std::string::npos) return logTicks[i];
    }
    return std::nullopt;
  }

  std::vector<Burst> bursts;           // everything the simulator wrote, in order
  std::vector<std::string> log;        // notes (and trace lines when tracing)
  std::vector<std::int64_t> logTicks;  // tick of each log line

 private:
  Simulator sim_;
  ReceiveFraming framing_;
  FrameReceivers receivers_;
  std::deque<ToolMessage> messages_;
};

inline SimConfig ConfigFor(TerminalKind kind) {
  SimConfig c;
  c.kind = kind;
  return c;
}

}  // namespace tarnwick::sim::testing
