#pragma once
// The simulated terminal on its serial line, without the line: bytes from the tool go in, a
// 10 ms tick drives time, and what the terminal writes comes out as whole bursts. The process
// (run.cpp) and the tests drive it the same way; nothing here sleeps or reads a clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kind/kind_table.h"
#include "monitor/traffic_describer.h"
#include "sim/faults.h"
#include "sim/message_cutter.h"
#include "sim/outbox.h"
#include "sim/production_line.h"
#include "sim/terminal.h"
#include "sim/upgrade_receiver_nb.h"
#include "sim/upgrade_receiver_serial.h"

namespace tarnwick::sim {

struct SimConfig {
  TerminalKind kind = TerminalKind::Th;
  TerminalSettings terminal;
  std::int64_t reportEveryTicks = 0;  // 0: no unasked reports
  std::uint32_t alarmEvery = 5;  // every n-th report is an alarm (kinds that have one); 0 never
  NbReplyKind nbReplyKind = NbReplyKind::Ef;
  // The result byte of the serial upgrade's final reply for a verified image.
  std::uint8_t serialFinalResult = SerialUpgradeReceiver::kVerified;
  // Quiet ticks before a message from the tool is taken as complete and answered; below the
  // default the silence kept before a reply shrinks with it.
  std::int64_t answerAfterTicks = kQuietTicks;
  std::string imageOut;  // where verified images go; empty: checked, kept in memory only
  FaultOptions faults;
  LineOptions line;  // a production line of units one after another; off by default
  int speed = 9600;  // line speed, for the time a burst takes
  bool trace = false;
};

// Notes (alarm acknowledgements, upgrade verdicts, refused commands) always reach the sink;
// trace lines only with SimConfig::trace.
using LogSink = std::function<void(std::int64_t tick, std::string_view line)>;

class Simulator {
 public:
  Simulator(SimConfig config, LogSink log);
  ~Simulator();

  // Bytes as they arrive from the line; lost while no unit is plugged in.
  void OnBytes(std::span<const std::uint8_t> bytes);
  // One 10 ms tick: closes a message after its quiet ticks (SimConfig::answerAfterTicks) and
  // answers it, makes reports and noise when they are due, and releases output whose time has come.
  void Tick();
  // Output released by the ticks since the last call; write each element in one write.
  [[nodiscard]] std::vector<Bytes> TakeWrites();

  [[nodiscard]] bool HangupDue() const { return faults_.HangupDue(now_); }
  [[nodiscard]] std::int64_t Now() const { return now_; }
  // The unit on the production line (from 1; always 1 without one), and whether it is plugged
  // in: an unplugged line answers nothing and sends nothing.
  [[nodiscard]] std::uint32_t Unit() const { return line_.Unit(); }
  [[nodiscard]] bool Plugged() const { return line_.Plugged(); }
  [[nodiscard]] const SimConfig& Config() const { return config_; }
  // The last image that passed every check (also when no file is written).
  [[nodiscard]] const std::optional<Bytes>& LastImage() const { return lastImage_; }
  [[nodiscard]] std::uint32_t AlarmAcksReceived() const { return acksReceived_; }
  // Unasked output dropped because the output queue was full.
  [[nodiscard]] std::uint64_t DroppedOutput() const { return outbox_.Dropped(); }

 private:
  void HandleMessage(std::span<const std::uint8_t> message);
  void HandleFrames(std::span<const std::uint8_t> message);
  void HandleCommand(std::span<const std::uint8_t> frame);
  void HandleAlarmAck(std::span<const std::uint8_t> ack);
  void HandleUpgradeOutcome(UpgradeOutcome outcome, const char* protocol);
  void SendReply(Bytes reply);
  void Unplug();
  void PlugInNext();
  [[nodiscard]] std::string PluggedInLine() const;
  void MakeReportIfDue();
  void NoteDropped();
  void Note(std::string_view line);
  void Trace(std::string_view line);

  SimConfig config_;
  LogSink log_;
  ProductionLine line_;
  std::unique_ptr<Terminal> terminal_;
  MessageCutter cutter_;
  TrafficDescriber tracer_{64};  // names what crosses the line in trace lines
  Outbox outbox_;
  Faults faults_;
  SerialUpgradeReceiver serialUpgrade_;
  NbUpgradeReceiver nbUpgrade_;
  std::vector<Bytes> ready_;
  std::int64_t now_ = 0;
  std::uint32_t reports_ = 0;
  std::uint32_t alarmsOutstanding_ = 0;
  std::uint32_t acksReceived_ = 0;
  std::optional<std::int64_t> firstCommand_;
  std::optional<Bytes> lastImage_;
};

}  // namespace tarnwick::sim
