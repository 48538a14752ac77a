/*
 * Moves a line of units through plugged, unplugged and done on the caller's tick count, and
 * derives each unit's settings from a shared base. OnReply records the tick that holds a unit in
 * place; Tick measures the gap from it and makes the state changes.
 */
#include "sim/production_line.h"

namespace tarnwick::sim {

TerminalSettings UnitSettings(const TerminalSettings& base, std::uint32_t unit,
                              const LineOptions& options) {
  TerminalSettings s = base;
  s.address = base.address + (unit - 1);  // wraps like the 32-bit field it is
  s.seed = base.seed + (unit - 1);
  if (auto it = options.unitVersions.find(unit); it != options.unitVersions.end()) {
    s.version = it->second;
  }
  return s;
}

void ProductionLine::OnReply(std::int64_t now, std::optional<std::uint16_t> key) {
  if (state_ != State::Plugged) return;
  // A reply without a key is never a repeat, so it restarts the gap.
  const bool repeat = key && lastKey_ == key;
  lastKey_ = key;
  if (!repeat || !held_) held_ = now;
}

ProductionLine::Event ProductionLine::Tick(std::int64_t now) {
  if (!IsLine()) return Event::None;
  switch (state_) {
    case State::Plugged:
      if (!held_ || now - *held_ < options_.swapGapTicks) return Event::None;
      // unit_ stays at the unit that left until the gap ends; with 3 units, unit 3 goes to Done.
      state_ = unit_ >= options_.units ? State::Done : State::Unplugged;
      unpluggedAt_ = now;
      return Event::Unplugged;
    case State::Unplugged:
      if (now - unpluggedAt_ < options_.swapGapTicks) return Event::None;
      ++unit_;
      state_ = State::Plugged;
      held_.reset();
      lastKey_.reset();
      return Event::PluggedIn;
    case State::Done:
      return Event::None;
  }
  return Event::None;
}

}  // namespace tarnwick::sim
