// The reconnect state machine, driven by hand: time is passed in, and so is what stands behind
// the COM name on each tick.
#include <gtest/gtest.h>

#include "ports/reconnect.h"

using namespace tarnwick;
using Ms = std::chrono::milliseconds;
using Step = Reconnect::Step;
using State = Reconnect::State;

namespace {

// Drives Reconnect with no clock and no device: each test hands Tick a time and the identity found
// behind the COM name, and checks the step that comes back. Connected sets the port to watch and
// Vanished starts the wait. Tick then answers Reopen when that port is back, Other when something
// else is there, and GiveUp at the time limit. After Reopen the caller reports Reopened or
// ReopenFailed, which leads to Connected or back to Waiting.
const PortIdentity kAdapter{"serial:A1", "/dev/ttyUSB0"};
// The same serial on another node counts as the same port, while kOtherAdapter has the node of
// kAdapter but another serial and does not.
const PortIdentity kAdapterElsewhere{"serial:A1", "/dev/ttyUSB1"};
const PortIdentity kOtherAdapter{"serial:B2", "/dev/ttyUSB0"};
// Without a USB identity the path alone decides.
const PortIdentity kPty{"", "/home/u/.config/tarnwick/ports/com5"};
const PortIdentity kOtherPath{"", "/dev/ttyS0"};

struct Seen {
  int atMs;
  std::optional<PortIdentity> present;
  Step step;
  State after;
};

struct Case {
  const char* what;
  PortIdentity opened;
  std::vector<Seen> ticks;
};

class ReconnectCases : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ReconnectCases, Steps) {
  const Case& c = GetParam();
  // The limit runs from the loss at 1000, so it falls at 61000: a tick at 60999 still waits.
  Reconnect r(Ms(60000));
  r.Connected(5, c.opened);
  EXPECT_EQ(r.Tick(Ms(0), c.opened), Step::None) << "nothing to do while connected";
  r.Vanished(Ms(1000));
  ASSERT_EQ(r.CurrentState(), State::Waiting);
  for (const Seen& s : c.ticks) {
    EXPECT_EQ(r.Tick(Ms(s.atMs), s.present), s.step) << c.what << " at " << s.atMs;
    EXPECT_EQ(r.CurrentState(), s.after) << c.what << " at " << s.atMs;
  }
}

// Other is returned on the first sight of a stranger and None on the next, and the stranger does
// not end the wait. Once Idle, the return of the right port brings nothing.
INSTANTIATE_TEST_SUITE_P(
    Ports, ReconnectCases,
    ::testing::Values(Case{"the same adapter returns on another node",
                           kAdapter,
                           {{1500, std::nullopt, Step::None, State::Waiting},
                            {3000, kAdapterElsewhere, Step::Reopen, State::Reopening}}},
                      Case{"another adapter is named once and left alone",
                           kAdapter,
                           {{1500, kOtherAdapter, Step::Other, State::Waiting},
                            {2000, kOtherAdapter, Step::None, State::Waiting},
                            {2500, std::nullopt, Step::None, State::Waiting},
                            {3000, kAdapter, Step::Reopen, State::Reopening}}},
                      Case{"a pty comes back under the same link",
                           kPty,
                           {{1500, std::nullopt, Step::None, State::Waiting},
                            {2000, kPty, Step::Reopen, State::Reopening}}},
                      Case{"the name now leads elsewhere",
                           kPty,
                           {{1500, kOtherPath, Step::Other, State::Waiting},
                            {61000, kOtherPath, Step::GiveUp, State::Idle},
                            {62000, kPty, Step::None, State::Idle}}},
                      Case{"nothing returns: give up after the set time",
                           kAdapter,
                           {{60999, std::nullopt, Step::None, State::Waiting},
                            {61000, std::nullopt, Step::GiveUp, State::Idle}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(Reconnect, ReopenedPortCanVanishAgainAndAFailedReopenKeepsWaiting) {
  Reconnect r(Ms(10000));
  r.Connected(7, kPty);
  r.Vanished(Ms(0));
  ASSERT_EQ(r.Tick(Ms(100), kPty), Step::Reopen);
  r.ReopenFailed();  // e.g. the node is there but not ready yet
  EXPECT_EQ(r.CurrentState(), State::Waiting);
  ASSERT_EQ(r.Tick(Ms(200), kPty), Step::Reopen);
  r.Reopened();
  EXPECT_EQ(r.CurrentState(), State::Connected);
  EXPECT_EQ(r.PortNumber(), 7);
  // The wait starts afresh from the second loss.
  r.Vanished(Ms(50000));
  // Lost at 50000 with a limit of 10000, the port is given up at 60000. Counted from the first
  // loss at 0, this tick would be long past the limit.
  EXPECT_EQ(r.Tick(Ms(59000), std::nullopt), Step::None);
  EXPECT_EQ(r.Tick(Ms(60000), std::nullopt), Step::GiveUp);
}

TEST(Reconnect, AnAdapterThatNeverOpensDoesNotKeepItWaitingForever) {
  Reconnect r(Ms(10000));
  r.Connected(7, kAdapter);
  r.Vanished(Ms(0));
  // Twenty attempts, from 100 to 9600. ReopenFailed goes back to waiting but does not move the
  // start of the wait.
  for (int t = 100; t < 10000; t += 500) {
    ASSERT_EQ(r.Tick(Ms(t), kAdapter), Step::Reopen);
    r.ReopenFailed();
  }
  // At the limit GiveUp wins over Reopen, although the adapter is present.
  EXPECT_EQ(r.Tick(Ms(10000), kAdapter), Step::GiveUp);
}

TEST(Reconnect, StopEndsTheWaitAndAClosedPortIsNotAwaited) {
  Reconnect r;
  r.Vanished(Ms(0));  // never connected: nothing to wait for
  EXPECT_EQ(r.CurrentState(), State::Idle);
  r.Connected(3, kAdapter);
  r.Vanished(Ms(0));
  r.Stop();
  // After Stop even the right adapter is left alone.
  EXPECT_EQ(r.Tick(Ms(100), kAdapter), Step::None);
  EXPECT_FALSE(r.Waiting());
}
