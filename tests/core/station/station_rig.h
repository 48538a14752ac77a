#pragma once
// A production line on the test's own clock: the simulator's terminal models stand on the far
// side of a fake command sink, a memory store keeps the records, and an observer keeps what
// the window would show. Replies are handed to the station after each tick, as the device
// link's framing would hand them over, and nothing sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "link/command_sink.h"
#include "link/frame.h"
#include "protocol/frame_types.h"
#include "results/results_store.h"
#include "sim/config_layouts.h"
#include "sim/terminal.h"
#include "station/station.h"

namespace tarnwick::testing {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

// The serial line with at most one terminal plugged in.
class FakeLine final : public CommandSink {
 public:
  struct Sent {
    std::uint8_t type;
    std::uint8_t code;
    Bytes payload;
  };

  // Each unit answers from a frame address of its own, as the simulator's units do.
  void Plug(TerminalKind kind, std::string version = {}) {
    sim::TerminalSettings settings;
    settings.version = std::move(version);
    settings.address = 12345 + plugs_++;
    terminal_ = sim::MakeTerminal(kind, settings);
    faulty = false;
    muted.clear();
  }
  void Unplug() { terminal_.reset(); }

  bool open = true;
  // Stores the network address one higher than written, as a faulty unit does.
  bool faulty = false;
  // Commands the terminal takes in silence.
  std::set<std::uint8_t> muted;
  SendResult failWith = SendResult::Ok;
  std::vector<Sent> sent;

  [[nodiscard]] bool IsOpen() const override { return open; }
  using CommandSink::Send;
  SendResult Send(std::uint8_t type, std::uint8_t code,
                  std::optional<std::span<const std::uint8_t>> payload) override {
    if (!open) return SendResult::Closed;
    if (failWith != SendResult::Ok) return failWith;
    Bytes bytes = payload ? Bytes(payload->begin(), payload->end()) : Bytes{};
    sent.push_back({type, code, bytes});
    if (!terminal_ || type != terminal_->FrameType() || muted.contains(code)) {
      return SendResult::Ok;
    }
    if (faulty && code == frame_code::kWriteConfig) bytes = sim::WithNetworkAddressOneHigher(bytes);
    const sim::Answer answer = terminal_->OnCommand(code, bytes);
    if (answer.payload) {
      Bytes frame =
          answer.payload->empty()
              ? BuildFrame(type, code).value()
              : BuildFrame(type, code, std::span<const std::uint8_t>(*answer.payload)).value();
      for (int i = 0; i < 4; ++i) {
        frame[1 + i] = static_cast<std::uint8_t>(terminal_->Address() >> (24 - 8 * i));
      }
      frame[frame.size() - 2] = Sum8(std::span<const std::uint8_t>(frame).first(frame.size() - 2));
      replies_.push_back(std::move(frame));
    }
    return SendResult::Ok;
  }
  SerialStatus Write(std::span<const std::uint8_t>) override { return SerialStatus::Ok; }

  // Hands the replies waiting now to the station; those to the commands it sends meanwhile
  // arrive on the next tick, as they would on a line.
  void Deliver(Station& station) {
    std::deque<Bytes> waiting;
    waiting.swap(replies_);
    for (const Bytes& frame : waiting) station.OnFrame(frame, CheckFrame(frame).value());
  }

  [[nodiscard]] std::vector<std::uint8_t> Codes() const {
    std::vector<std::uint8_t> codes;
    for (const Sent& s : sent) codes.push_back(s.code);
    return codes;
  }

 private:
  std::unique_ptr<sim::Terminal> terminal_;
  std::uint32_t plugs_ = 0;
  std::deque<Bytes> replies_;
};

// Keeps the records in memory; node addresses are compared as the numbers they spell.
class MemoryStore final : public ResultsStore {
 public:
  bool open = true;
  bool failRecords = false;
  bool failQueries = false;
  std::vector<UnitRecord> records;

  ResultsStatus Open(const std::string&) override {
    open = true;
    return {};
  }
  Result<std::int64_t, ResultsFailure> Record(const UnitRecord& unit) override {
    if (failRecords) return ResultsFailure{{"保存本件结果失败"}, "disk I/O error"};
    records.push_back(unit);
    return static_cast<std::int64_t>(records.size());
  }
  Result<std::vector<UnitRecord>, ResultsFailure> Query(std::int64_t, std::int64_t) override {
    return records;
  }
  Result<std::optional<std::int64_t>, ResultsFailure> HighestPassedAddress(
      TerminalKind kind) override {
    if (failQueries) return QueryFailure();
    std::optional<std::int64_t> highest;
    for (const UnitRecord& r : records) {
      const auto address = PassedAddress(r, kind);
      if (address && (!highest || *address > *highest)) highest = address;
    }
    return highest;
  }
  Result<bool, ResultsFailure> AddressPassed(TerminalKind kind, std::int64_t address) override {
    if (failQueries) return QueryFailure();
    for (const UnitRecord& r : records) {
      if (PassedAddress(r, kind) == address) return true;
    }
    return false;
  }
  Result<std::int64_t, ResultsFailure> LastListRow(const std::string& listHash) override {
    if (failQueries) return QueryFailure();
    std::int64_t last = 0;
    for (const UnitRecord& r : records) {
      if (r.unitListHash == listHash) last = std::max(last, r.unitListRow);
    }
    return last;
  }
  void Close() override { open = false; }
  [[nodiscard]] bool IsOpen() const override { return open; }

 private:
  static ResultsFailure QueryFailure() { return {{"读取产线结果失败"}, "disk I/O error"}; }
  static std::optional<std::int64_t> PassedAddress(const UnitRecord& r, TerminalKind kind) {
    if (r.kind != kind || r.verdict != Verdict::Pass || r.nodeAddress.empty()) return {};
    return std::stoll(r.nodeAddress);
  }
};

class Recorder final : public StationObserver {
 public:
  std::vector<StationStep> steps;
  std::vector<UnitVerdict> verdicts;
  StationCounters counters;
  std::vector<std::string> halts;

  void OnStep(StationStep step) override { steps.push_back(step); }
  void OnVerdict(const UnitVerdict& verdict) override { verdicts.push_back(verdict); }
  void OnCounters(const StationCounters& c) override { counters = c; }
  void OnHalted(const CoreMessage& reason) override { halts.push_back(reason.Text()); }
};

inline constexpr std::int64_t kWallMs = 1'765'000'000'000;

struct Rig {
  FakeLine line;
  MemoryStore store;
  Recorder observer;
  Station station{line, store, observer, [] { return kWallMs; }};
  Ms now{1000};

  void TickOnce() {
    station.Tick(now);
    line.Deliver(station);
    now += 10ms;
  }
  void Run(Ms span) {
    for (const Ms end = now + span; now < end;) TickOnce();
  }
  // Ticks until `done` holds, at most `limit` of the test's clock.
  bool RunUntil(const std::function<bool()>& done, Ms limit = 60s) {
    for (const Ms end = now + limit; now < end; TickOnce()) {
      if (done()) return true;
    }
    return done();
  }
  bool RunUntilStep(StationStep step) {
    return RunUntil([&] { return station.Step() == step; });
  }
  bool RunUntilVerdicts(std::size_t n) {
    return RunUntil([&] { return observer.verdicts.size() >= n; });
  }
};

}  // namespace tarnwick::testing
