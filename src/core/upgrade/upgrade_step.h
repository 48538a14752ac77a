#pragma once
// What one event of an upgrade transfer asks its dialog to do.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "text/core_message.h"

namespace tarnwick {

// Both protocols send the image in blocks of at most this many bytes.
inline constexpr std::size_t kImageBlockSize = 512;

struct UserMessage {
  CoreMessage text;    // empty: nothing to show
  bool error = false;  // a file could not be used: show it as a warning

  [[nodiscard]] bool empty() const { return text.empty(); }
};

// Where a transfer stands; the dialog may use it to enable its buttons.
enum class UpgradePhase {
  Idle,       // no image open
  Ready,      // an image is open, nothing sent yet
  Sending,    // a data packet is out, waiting for its acknowledgement
  EndSent,    // the image is exhausted and the end packet is out
  Succeeded,  // the terminal reported success
  Failed,     // the terminal reported a failed check or did not confirm the image
  // Stopped before the terminal's verdict: no reply in time, the port lost, or "APP升级"
  // pressed mid-transfer. The bar stays where the transfer stopped.
  Interrupted,
};

struct UpgradeStep {
  // Bytes to write to the port now, if it is open. They live in the transfer's one packet
  // buffer and stay valid until the next event; empty: nothing to send.
  std::span<const std::uint8_t> packet;
  UserMessage message;
  // A line for the log (a reply that was ignored, why a transfer stopped); empty: none.
  CoreMessage log;
};

}  // namespace tarnwick
