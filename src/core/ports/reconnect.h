#pragma once
// Waits for the adapter of a port that vanished and says when to reopen it. Time comes from the
// caller (milliseconds on its clock); the caller also says what stands behind the COM name on
// each tick, so the machine opens nothing itself.
//
//   Idle --Connected--> Connected --Vanished--> Waiting --same adapter--> Reopening
//   Reopening --Reopened--> Connected,  --ReopenFailed--> Waiting
//   Waiting --give-up time passed--> Idle (GiveUp);  Stop() from anywhere -> Idle
#include <chrono>
#include <optional>

#include "ports/port_list.h"

namespace tarnwick {

class Reconnect {
 public:
  using Ms = std::chrono::milliseconds;
  enum class State { Idle, Connected, Waiting, Reopening };
  enum class Step {
    None,    // keep waiting
    Reopen,  // the same adapter is back: open it with the same settings
    Other,   // another device stands behind the name: left alone (said once per device)
    GiveUp,  // waited long enough
  };

  explicit Reconnect(Ms giveUpAfter = Ms(60000)) : giveUpAfter_(giveUpAfter) {}

  // The user opened a port; `id` is what stood behind its name then.
  void Connected(int n, const PortIdentity& id);
  // The open port's device went away.
  void Vanished(Ms now);
  // While waiting: what stands behind the name now (nothing when no device does).
  Step Tick(Ms now, const std::optional<PortIdentity>& present);
  void Reopened();
  void ReopenFailed();
  // The user closed the port or opened another: nothing to wait for.
  void Stop();

  State CurrentState() const { return state_; }
  bool Waiting() const { return state_ == State::Waiting || state_ == State::Reopening; }
  int PortNumber() const { return port_; }
  // What stood behind the name when the port was opened.
  const PortIdentity& Identity() const { return id_; }

 private:
  bool SameAdapter(const PortIdentity& present) const;

  Ms giveUpAfter_;
  State state_ = State::Idle;
  int port_ = 0;
  PortIdentity id_;
  Ms since_{0};
  std::optional<PortIdentity> otherSeen_;
};

}  // namespace tarnwick
