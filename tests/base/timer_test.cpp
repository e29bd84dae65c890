/*
 * Drives Timer through a simulated host whose clock moves only when the test advances it. Each
 * firing records its tick, which lets the tests check enabling, interval changes, restarts and a
 * handler that destroys its own timer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/timer.h"
#include "platform/sim/sim_host.h"

namespace r36 {
namespace {

struct TimerFixture : testing::Test {
  SimHost host;
  std::vector<std::uint32_t> fired;
  // Each firing records the current simulated tick, so the expected vectors hold absolute ticks
  // counted from the host's start at 0.
  Timer timer{host, 100, [this] { fired.push_back(host.tickMs()); }};
};

TEST_F(TimerFixture, RunsOnlyWhileEnabled) {
  host.AdvanceBy(300);
  EXPECT_TRUE(fired.empty()) << "a new timer is disabled";
  timer.SetEnabled(true);
  host.AdvanceBy(250);
  timer.SetEnabled(false);
  host.AdvanceBy(500);
  // Enabled at 300 with an interval of 100, the timer fires at 400 and 500; disabling it at 550
  // stops the firing due at 600.
  EXPECT_EQ(fired, (std::vector<std::uint32_t>{400, 500}));
}

TEST_F(TimerFixture, SettingTheIntervalStartsItAnew) {
  timer.SetEnabled(true);
  host.AdvanceBy(90);
  // Set at tick 90, ten ticks before the first firing was due, the new interval counts from there,
  // so the only firing is at 140.
  timer.SetInterval(50);
  host.AdvanceBy(60);
  timer.SetInterval(0);  // an interval of 0 stops the timer
  host.AdvanceBy(500);
  EXPECT_EQ(fired, (std::vector<std::uint32_t>{140}));
}

TEST_F(TimerFixture, RestartTimerStartsTheIntervalAgain) {
  timer.SetEnabled(true);
  host.AdvanceBy(90);
  // Restarted at 90, the next firing comes a full interval later at 190 instead of at 100.
  RestartTimer(&timer, false);
  host.AdvanceBy(100);
  EXPECT_EQ(fired, (std::vector<std::uint32_t>{190}));

  timer.SetEnabled(false);
  RestartTimer(&timer, false);  // disabled and not forced: stays off
  host.AdvanceBy(300);
  EXPECT_FALSE(timer.Enabled());
  RestartTimer(&timer, true);  // forced: runs again
  host.AdvanceBy(100);
  EXPECT_EQ(fired.size(), 2u);
  // A null timer must be accepted without effect.
  RestartTimer(nullptr, true);
}

TEST(Timer, HandlerMayDestroyItsOwnTimer) {
  SimHost host;
  int calls = 0;
  auto timer = std::make_unique<Timer>(host, 10);
  timer->SetOnTimer([&] {
    ++calls;
    // Destroys the timer from inside its own callback; the test expects one call and nothing after
    // it.
    timer.reset();
  });
  timer->SetEnabled(true);
  host.AdvanceBy(100);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace r36
