// When the simulator's output goes out: the answer delay, and the bound on unasked output that
// comes faster than the line carries it.
#include <gtest/gtest.h>

#include <optional>

#include "link_harness.h"
#include "protocol/frame_types.h"
#include "sim/outbox.h"

namespace tarnwick::sim::testing {
namespace {

using namespace frame_code;
using namespace frame_type;

// Tick of the first burst written at or after `from`.
std::optional<std::int64_t> FirstBurstFrom(const LinkHarness& h, std::int64_t from) {
  for (const Burst& b : h.bursts) {
    if (b.tick >= from) return b.tick;
  }
  return std::nullopt;
}

// Writes a command and runs until the simulator answers it; the ticks that took.
std::int64_t AnswerTicks(LinkHarness& h) {
  const std::int64_t sent = h.Sim().Now();
  h.ToolWrites(Command(kHumidity, kReadVersion));
  for (int i = 0; i < 1000 && !FirstBurstFrom(h, sent + 1); ++i) h.Tick();
  const auto at = FirstBurstFrom(h, sent + 1);
  return at ? *at - sent : -1;
}

TEST(Pacing, AnswerDelayFollowsTheOption) {
  struct Case {
    std::int64_t answerAfterTicks;
    std::int64_t first;   // ticks from the command to its answer
    std::int64_t second;  // the same for a command sent the tick after the first answer
  };
  // The default keeps the terminal's 300 ms silence and the 400 ms gap after its own output;
  // a shorter answer delay shortens that gap too. The answer takes 3 ticks on the line.
  const Case cases[] = {{30, 30, 3 + 40 - 1}, {10, 10, 3 + 10 - 1}, {0, 1, 3}};
  for (const Case& c : cases) {
    SimConfig config = ConfigFor(TerminalKind::Th);
    config.answerAfterTicks = c.answerAfterTicks;
    LinkHarness h(config);
    EXPECT_EQ(AnswerTicks(h), c.first) << c.answerAfterTicks;
    h.Tick();
    EXPECT_LE(AnswerTicks(h), c.second) << c.answerAfterTicks;
    EXPECT_EQ(h.bursts.size(), 2u);
  }
}

TEST(Pacing, UnaskedOutputKeepsOnlyTheNewestWaiting) {
  Outbox box(9600);
  for (std::uint8_t i = 0; i < 20; ++i) {
    const bool dropped = box.Schedule(0, Bytes{i}, i % 5 == 4 ? OutKind::Alarm : OutKind::Report);
    EXPECT_EQ(dropped, i >= Outbox::kMaxUnasked) << int{i};
  }
  box.Schedule(0, Bytes{0xEE}, OutKind::Reply);
  box.Schedule(0, Bytes{0xEF}, OutKind::Reply);
  EXPECT_EQ(box.Waiting(), Outbox::kMaxUnasked + 2);
  EXPECT_EQ(box.Dropped(), 20 - Outbox::kMaxUnasked);
  // One more report drops another report, never a reply.
  EXPECT_TRUE(box.Schedule(0, Bytes{20}, OutKind::Report));

  Bytes order;
  for (std::int64_t t = 0; t < 2000 && !box.Empty(); ++t) {
    for (const Outgoing& out : box.Due(t)) order.push_back(out.bytes.at(0));
  }
  EXPECT_EQ(order, (Bytes{13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEF, 20}));
}

TEST(Pacing, ReportsFasterThanTheLineBuildNoBacklog) {
  SimConfig config = ConfigFor(TerminalKind::Th);
  config.reportEveryTicks = 1;  // a report every 10 ms; the line takes one per ~400 ms
  LinkHarness h(config);
  h.RunTicks(6000);  // a minute
  EXPECT_GT(h.Sim().DroppedOutput(), 5000u);
  EXPECT_TRUE(h.LogHas("output queue full"));
  // A command is still answered within the few reports that may wait, not minutes later.
  const std::int64_t ticks = AnswerTicks(h);
  EXPECT_GT(ticks, 0);
  EXPECT_LT(ticks, static_cast<std::int64_t>(Outbox::kMaxUnasked + 2) * 50);
}

}  // namespace
}  // namespace tarnwick::sim::testing
