#pragma once
// A production line of units, one after another on the same serial line. A unit stays plugged
// in until it has answered something; once the tool is done with it (no answer for the swap
// gap), it is unplugged, the line is silent for the same gap, and the next unit is plugged in.
// After the last unit the line stays silent. Pure logic on the simulator's tick.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "sim/faults.h"
#include "sim/terminal.h"

namespace tarnwick::sim {

struct LineOptions {
  std::uint32_t units = 0;  // 0: no line, one unit that stays plugged in
  std::int64_t swapGapTicks = 2 * kTicksPerSecond;
  std::set<std::uint32_t> failUnits;                  // store the network address one too high
  std::map<std::uint32_t, std::string> unitVersions;  // version text of a unit (LoRa side)
};

// The terminal settings of unit `unit` (from 1): its own address and measurements, one after
// the other's, so each unit leaves the factory with a configuration of its own.
[[nodiscard]] TerminalSettings UnitSettings(const TerminalSettings& base, std::uint32_t unit,
                                            const LineOptions& options);

class ProductionLine {
 public:
  enum class Event { None, Unplugged, PluggedIn };

  explicit ProductionLine(LineOptions options) : options_(std::move(options)) {}

  [[nodiscard]] bool IsLine() const { return options_.units > 0; }
  // The unit plugged in, or the one that left last.
  [[nodiscard]] std::uint32_t Unit() const { return unit_; }
  [[nodiscard]] bool Plugged() const { return state_ == State::Plugged; }
  [[nodiscard]] bool Faulty() const { return options_.failUnits.contains(unit_); }

  // A reply of the plugged-in unit left at `now`. `key` names what it answers (frame type and
  // code; none for other replies). A reply that answers the same as the one before it is a
  // station polling to see the unit go: it does not keep the unit on the line, apart from the
  // unit's first answer, which starts its time on the line.
  void OnReply(std::int64_t now, std::optional<std::uint16_t> key);

  // Called every tick; says when a unit has just left or arrived.
  [[nodiscard]] Event Tick(std::int64_t now);

 private:
  enum class State { Plugged, Unplugged, Done };

  LineOptions options_;
  State state_ = State::Plugged;
  std::uint32_t unit_ = 1;
  std::optional<std::int64_t> held_;  // tick of the last answer that keeps the unit plugged
  std::optional<std::uint16_t> lastKey_;
  std::int64_t unpluggedAt_ = 0;
};

}  // namespace tarnwick::sim
