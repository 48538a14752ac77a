/*
 * Applies the configured faults to replies and makes noise for the line. The reply counter also
 * advances for a dropped reply, so the numbers of later replies do not shift. Sizes and contents
 * of the noise come from one seeded generator, so the same calls in the same order repeat them.
 */
#include "sim/faults.h"

#include <utility>

namespace tarnwick::sim {

Faults::Faults(FaultOptions options, std::uint32_t seed)
    : options_(std::move(options)), rng_(seed ^ 0x5A5A5A5Au) {}

std::vector<TimedPart> Faults::ShapeReply(Bytes reply, std::string& note) {
  const std::uint32_t n = ++replies_;
  if (options_.dropReply.contains(n)) {
    note = "reply " + std::to_string(n) + " dropped";
    return {};
  }
  // Every reply the terminal makes ends in its check byte and one end byte.
  if (options_.corruptSum.contains(n) && reply.size() >= 2) {
    ++reply[reply.size() - 2];
    note = "reply " + std::to_string(n) + " with a corrupted sum";
  }
  if (options_.splitReply.contains(n) && reply.size() >= 2) {
    // An odd length leaves the extra byte in the second part: 7 bytes go out as 3 and 4.
    const auto half = static_cast<std::ptrdiff_t>(reply.size() / 2);
    note +=
        (note.empty() ? "" : ", ") + std::string("reply ") + std::to_string(n) + " split in two";
    return {{0, Bytes(reply.begin(), reply.begin() + half)},
            {kSplitGapTicks, Bytes(reply.begin() + half, reply.end())}};
  }
  return {{0, std::move(reply)}};
}

std::optional<Bytes> Faults::Noise(std::int64_t now, std::optional<std::int64_t> firstCommand) {
  // When the burst and periodic garbage fall on the same tick, only the burst is returned.
  if (options_.burst && !burstSent_ && firstCommand && now >= *firstCommand + kBurstDelayTicks) {
    burstSent_ = true;
    return RandomBytes(kBurstSize);
  }
  if (options_.garbageEveryTicks > 0 && now % options_.garbageEveryTicks == 0) {
    return RandomBytes(std::uniform_int_distribution<std::size_t>(1, 24)(rng_));
  }
  return std::nullopt;
}

Bytes Faults::RandomBytes(std::size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(byte(rng_));
  return out;
}

}  // namespace tarnwick::sim
