#pragma once
// What an upgrade receiver makes of one packet.
#include <optional>
#include <string>

#include "sim/bytes.h"

namespace tarnwick::sim {

enum class UpgradeStep {
  Ignored,   // not taken, no answer
  Progress,  // a block taken
  Verified,  // the whole image checked out
  Failed,    // a check failed; the reply is the failure reply
};

struct UpgradeOutcome {
  UpgradeStep step = UpgradeStep::Ignored;
  Bytes reply;                 // empty: no answer
  std::string note;            // what happened, for stderr
  std::optional<Bytes> image;  // the verified image (or, with no verdict to come, the image so far)
};

// Firmware images larger than this are refused: no terminal has that much flash.
inline constexpr std::size_t kMaxImageSize = 16 * 1024 * 1024;

}  // namespace tarnwick::sim
