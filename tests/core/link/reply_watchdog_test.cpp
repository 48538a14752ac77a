/*
 * Feeds the watchdog made-up millisecond times as arguments, so arming, expiry and disarming are
 * checked without a real clock or any sleeping.
 */
#include "link/reply_watchdog.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Ms = ReplyWatchdog::Ms;

TEST(ReplyWatchdogTest, FiresOnceAtTheDeadlineAndNotBefore) {
  ReplyWatchdog dog;
  EXPECT_FALSE(dog.Expired(Ms(1'000'000)));  // never armed
  dog.Arm(Ms(1000), Ms(3000));
  EXPECT_TRUE(dog.Armed());
  EXPECT_FALSE(dog.Expired(Ms(3999)));
  // Armed at 1000 for 3000, so 4000 itself already counts as expired; this call also disarms.
  EXPECT_TRUE(dog.Expired(Ms(4000)));
  EXPECT_FALSE(dog.Armed());
  EXPECT_FALSE(dog.Expired(Ms(9000)));
}

TEST(ReplyWatchdogTest, AnAnswerDisarmsAndARearmMovesTheDeadline) {
  ReplyWatchdog dog;
  dog.Arm(Ms(0), Ms(100));
  dog.Disarm();
  EXPECT_FALSE(dog.Expired(Ms(500)));
  dog.Arm(Ms(0), Ms(100));
  dog.Arm(Ms(90), Ms(100));  // the next block went out: its own full time
  EXPECT_FALSE(dog.Expired(Ms(150)));
  EXPECT_TRUE(dog.Expired(Ms(190)));
}

}  // namespace
}  // namespace tarnwick
