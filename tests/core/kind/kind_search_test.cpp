#include "kind/kind_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "kind/kind_table.h"
#include "protocol/frame_types.h"

namespace tarnwick {
namespace {

using Ms = std::chrono::milliseconds;
constexpr Ms kLimit{3000};
constexpr std::uint8_t kReport = 0x01;  // any code but the version's

std::uint8_t TypeOf(TerminalKind kind) {
  return FrameTypeOf(kind);
}

TEST(KindSearchTest, TheExpectedKindAnsweringEndsTheSearchWithoutAnAsk) {
  KindSearch search(TerminalKind::Smoke, kLimit, Ms{0}, kLimit);
  EXPECT_FALSE(search.Step(Ms{100}));
  // The probe's reply is the owner's own, not the search's.
  EXPECT_FALSE(search.OnFrame(TypeOf(TerminalKind::Smoke), frame_code::kReadVersion));
  EXPECT_EQ(search.Outcome(), KindSearch::State::Answered);
  EXPECT_EQ(search.Kind(), TerminalKind::Smoke);
  EXPECT_FALSE(search.Step(Ms{10000}));
}

TEST(KindSearchTest, AReportOfAnotherKindNamesItBeforeAnyAsk) {
  KindSearch search(TerminalKind::Smoke, kLimit, Ms{0}, kLimit);
  EXPECT_FALSE(search.OnFrame(TypeOf(TerminalKind::Th), kReport));
  EXPECT_EQ(search.Outcome(), KindSearch::State::Found);
  EXPECT_EQ(search.Kind(), TerminalKind::Th);
  EXPECT_FALSE(search.Step(Ms{5000}));
}

TEST(KindSearchTest, FramesNoKindSendsAreIgnored) {
  KindSearch search(TerminalKind::Smoke, kLimit, Ms{0}, kLimit);
  EXPECT_FALSE(search.OnFrame(0x00, kReport));
  EXPECT_FALSE(search.Done());
}

constexpr Ms kSpacing = KindSearch::kAskSpacing;

// A quiet terminal: after the probe's first wait each other kind is asked in the table's order,
// one ask a spacing apart; a version reply to any of them is the search's, and names its kind.
TEST(KindSearchTest, AQuietLineIsAskedKindByKindUntilOneAnswers) {
  KindSearch search(TerminalKind::Smoke, kLimit, Ms{0}, kSpacing);
  EXPECT_FALSE(search.Step(kSpacing - Ms{1}));
  EXPECT_EQ(search.Step(kSpacing), TerminalKind::Th);
  EXPECT_EQ(search.Deadline(), kSpacing * 2);
  EXPECT_FALSE(search.Step(kSpacing * 2 - Ms{1}));
  EXPECT_EQ(search.Step(kSpacing * 2), TerminalKind::Angle);
  // The first ask's answer, late but before the search ends.
  EXPECT_TRUE(search.OnFrame(TypeOf(TerminalKind::Th), frame_code::kReadVersion));
  EXPECT_EQ(search.Outcome(), KindSearch::State::Found);
  EXPECT_EQ(search.Kind(), TerminalKind::Th);
  EXPECT_FALSE(search.Step(kSpacing * 3));
  // A late copy of a reply is still the search's, not a page's; a kind not asked is not.
  EXPECT_TRUE(search.OnFrame(TypeOf(TerminalKind::Angle), frame_code::kReadVersion));
  EXPECT_FALSE(search.OnFrame(TypeOf(TerminalKind::Level), frame_code::kReadVersion));
  EXPECT_FALSE(search.OnFrame(TypeOf(TerminalKind::Smoke), frame_code::kReadVersion));
}

TEST(KindSearchTest, NoAnswerFromAnyKindEndsALimitAfterTheLastAsk) {
  KindSearch search(TerminalKind::Smoke, kLimit, Ms{0}, kSpacing);
  std::vector<std::pair<TerminalKind, Ms>> asked;
  Ms now{0};
  while (!search.Done()) {
    if (auto kind = search.Step(now)) asked.emplace_back(*kind, now);
    now += Ms{10};
  }
  EXPECT_EQ(search.Outcome(), KindSearch::State::NoneAnswered);
  EXPECT_FALSE(search.Kind());
  const std::vector<std::pair<TerminalKind, Ms>> expected{{TerminalKind::Th, kSpacing},
                                                          {TerminalKind::Angle, kSpacing * 2},
                                                          {TerminalKind::Level, kSpacing * 3},
                                                          {TerminalKind::Vibration, kSpacing * 4}};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(now - Ms{10}, kSpacing * 4 + kLimit);
}

TEST(KindSearchTest, WithoutAGuessEveryKindIsAskedFromTheStart) {
  KindSearch search(std::nullopt, kLimit, Ms{0}, Ms{0});
  EXPECT_EQ(search.Step(Ms{0}), TerminalKind::Th);
  EXPECT_EQ(search.Step(kSpacing), TerminalKind::Smoke);
  EXPECT_TRUE(search.OnFrame(TypeOf(TerminalKind::Smoke), frame_code::kReadVersion));
  EXPECT_EQ(search.Outcome(), KindSearch::State::Found);
  EXPECT_EQ(search.Kind(), TerminalKind::Smoke);
}

TEST(KindSearchTest, TheMessageNamesThePortAndTheKind) {
  EXPECT_EQ(KindOnPortMessage("COM200", TerminalKind::Th).Text(), "COM200 上是温湿度终端");
  EXPECT_EQ(KindOnPortMessage("/dev/ttyUSB0", TerminalKind::Level).Text(),
            "/dev/ttyUSB0 上是液位采集器");
}

}  // namespace
}  // namespace tarnwick
