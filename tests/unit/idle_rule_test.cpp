// The idle rule alone, on a clock of the test's own: what each backend that sleeps follows.
#include "pulldown/console/idle_rule.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using pulldown::console::IdleRule;
using pulldown::console::IdleSleep;

// A test that follows the one before at once, at `when`.
void QuietTest(IdleRule& rule, IdleRule::Clock::time_point when) {
  rule.TestEnded(when);
  rule.Sleep(when);
}

TEST(IdleRuleTest, SleepFollowsTheGapTheIdleTimeAndTheChoice) {
  const struct {
    IdleSleep choice;
    IdleRule::Clock::duration gap;   // the program's own time since the last test ended
    IdleRule::Clock::duration idle;  // since the program last did something
    IdleRule::Clock::duration sleep;
  } cases[] = {
      {IdleSleep::Bounded, 100ns, 8ms, 1ms},
      {IdleSleep::Bounded, 100ns, 100ms, 12500us},
      {IdleSleep::Bounded, 100ns, 20s, 1s},
      {IdleSleep::Bounded, 100ns, 8 * IdleRule::kShortestSleep, IdleRule::kShortestSleep},
      {IdleSleep::Bounded, 100ns, 100us, 0s},  // shorter than the shortest worth taking
      {IdleSleep::Bounded, IdleRule::kQuietGap, 8ms, 0s},
      {IdleSleep::UntilInput, 100ns, 1us, IdleRule::kUntilInput},
      {IdleSleep::UntilInput, IdleRule::kQuietGap, 10s, 0s},
      {IdleSleep::Never, 0ns, 10s, 0s},
  };
  for (const auto& c : cases) {
    IdleRule rule;
    rule.Choose(c.choice);
    const IdleRule::Clock::time_point start = IdleRule::Clock::time_point(1h);
    rule.Activity(start - c.idle);
    for (int i = 1; i < IdleRule::kQuietTests; ++i) QuietTest(rule, start - c.gap);
    rule.TestEnded(start - c.gap);
    EXPECT_EQ(rule.Sleep(start), c.sleep) << static_cast<int>(c.choice) << ", gap " << c.gap / 1ns
                                          << " ns, idle " << c.idle / 1us << " us";
  }
}

TEST(IdleRuleTest, OnlyARunOfQuietTestsMaySleepAndWorkStartsTheIdleTimeAgain) {
  IdleRule rule;
  IdleRule::Clock::time_point now = IdleRule::Clock::time_point(1h);
  rule.Activity(now - 10s);
  rule.TestEnded(now - 1ms);  // a millisecond of work
  EXPECT_EQ(rule.Sleep(now), 0s);
  for (int i = 1; i < IdleRule::kQuietTests; ++i) {
    now += 8ms;
    rule.TestEnded(now - 100ns);
    EXPECT_EQ(rule.Sleep(now), 0s) << "quiet test " << i << " of the run";
  }
  now += 8ms;
  rule.TestEnded(now - 100ns);
  EXPECT_EQ(rule.Sleep(now), 24ms / 8) << "idle since the work, not for 10 s";
}

}  // namespace
