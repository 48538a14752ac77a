#pragma once
// Faults a test can ask for: replies dropped, corrupted or split, noise on the line, a long
// burst, and the line hung up. Replies are counted from 1 in the order they are made.
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sim/bytes.h"

namespace tarnwick::sim {

inline constexpr int kTicksPerSecond = 100;  // the 10 ms tick

struct FaultOptions {
  std::set<std::uint32_t> dropReply;   // these replies are never sent
  std::set<std::uint32_t> corruptSum;  // these go out with their check byte off by one
  std::set<std::uint32_t> splitReply;  // these go out in two parts, 500 ms apart
  std::int64_t garbageEveryTicks = 0;  // 0: no noise
  bool burst = false;                  // 2 KB of noise once, a second after the first command
  std::int64_t hangupAfterTicks = 0;   // 0: never
};

// A piece of output and how long after the reply was made it goes out.
struct TimedPart {
  std::int64_t delayTicks = 0;
  Bytes bytes;
};

class Faults {
 public:
  static constexpr std::int64_t kSplitGapTicks = 50;  // 500 ms: the tool's framing cuts there
  static constexpr std::size_t kBurstSize = 2048;
  static constexpr std::int64_t kBurstDelayTicks = kTicksPerSecond;

  Faults(FaultOptions options, std::uint32_t seed);

  // The next reply, as it is to go out; empty when it is dropped. `note` says what was done.
  [[nodiscard]] std::vector<TimedPart> ShapeReply(Bytes reply, std::string& note);

  // Called every tick with the tick number and the tick of the first command (if any); returns
  // noise due now.
  [[nodiscard]] std::optional<Bytes> Noise(std::int64_t now,
                                           std::optional<std::int64_t> firstCommand);

  [[nodiscard]] bool HangupDue(std::int64_t now) const {
    return options_.hangupAfterTicks > 0 && now >= options_.hangupAfterTicks;
  }

 private:
  Bytes RandomBytes(std::size_t size);

  FaultOptions options_;
  std::mt19937 rng_;
  std::uint32_t replies_ = 0;
  bool burstSent_ = false;
};

}  // namespace tarnwick::sim
