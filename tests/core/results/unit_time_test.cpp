#include "results/unit_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace tarnwick {
namespace {

TEST(UnitTimeTest, IsoTextCarriesMillisecondsAndOffset) {
  struct Case {
    std::int64_t epochMs;
    int offset;
    const char* text;
  };
  for (const Case& c : {
           Case{0, 0, "1970-01-01T00:00:00.000+00:00"},
           Case{1'765'840'756'123, 480, "2025-12-16T07:19:16.123+08:00"},
           // The offset moves the date across midnight, both ways.
           Case{1'765'843'199'999, 0, "2025-12-15T23:59:59.999+00:00"},
           Case{1'765'843'199'999, 60, "2025-12-16T00:59:59.999+01:00"},
           Case{1'765'843'200'000, -210, "2025-12-15T20:30:00.000-03:30"},
           Case{1'765'843'200'000, 345, "2025-12-16T05:45:00.000+05:45"},
           // Leap day, and an instant before the epoch (floored, not truncated).
           Case{951'782'400'000, 0, "2000-02-29T00:00:00.000+00:00"},
           Case{-1, 0, "1969-12-31T23:59:59.999+00:00"},
       }) {
    EXPECT_EQ(IsoTimeText(c.epochMs, c.offset), c.text) << c.epochMs << " " << c.offset;
  }
}

// Sets TZ for one test and puts it back afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(UnitTimeTest, LocalOffsetFollowsTheTimeZoneAndItsSummerTime) {
  // POSIX zone rules, so no time zone database is needed.
  {
    ScopedTimeZone zone("CST-8");
    EXPECT_EQ(LocalUtcOffsetMinutes(1'765'840'756'123), 480);
  }
  {
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(LocalUtcOffsetMinutes(1'765'840'756'123), 60);   // December
    EXPECT_EQ(LocalUtcOffsetMinutes(1'750'000'000'000), 120);  // June
  }
  {
    ScopedTimeZone zone("NST3:30");
    EXPECT_EQ(LocalUtcOffsetMinutes(0), -210);
  }
}

}  // namespace
}  // namespace tarnwick
