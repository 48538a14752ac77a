#pragma once
// The line's time rules: the tick that drives the framing and the quiet that ends a message.
#include <chrono>

namespace tarnwick {

inline constexpr int kQuietTicks = 30;  // 300 ms at the 10 ms tick
inline constexpr std::chrono::milliseconds kTickPeriod{10};
inline constexpr std::chrono::milliseconds kSilence = kQuietTicks * kTickPeriod;
// The quiet after a plausibly whole NB reply that closes it. USB serial adapters hand bytes over
// in chunks, FTDI's every 16 ms by default, so a pause inside one reply stays well under this;
// the settings file may set it up to kSilence, the plain rule.
inline constexpr std::chrono::milliseconds kNbReplyQuiet{50};
// Below two ticks the spell would be shorter than an adapter's hand-over.
inline constexpr std::chrono::milliseconds kShortestNbReplyQuiet{20};

}  // namespace tarnwick
