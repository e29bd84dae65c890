/*
 * Exercises SimHost, the virtual-clock host, through WaitUntil, WaitWithMessages, timers and
 * posted calls. The clock moves only when the host waits or advances, and then jumps straight to
 * what is due. Long waits therefore cost no wall time and exact ticks can be asserted. Timers
 * repeat until stopped, and each processEvents runs one round of posted calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/waits.h"
#include "platform/sim/sim_host.h"

namespace r36 {
namespace {

TEST(SimHost, FiveSecondTimeOutTakesNoWallTime) {
  SimHost host(1000);
  const auto wallStart = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitUntil(
                host, [] { return false; }, 5000),
            WaitResult::TIMED_OUT);
  const auto wall = std::chrono::steady_clock::now() - wallStart;
  // The wait starts at 1000 and times out exactly 5000 ms later.
  EXPECT_EQ(host.tickMs(), 6000u);
  // A real wait would take 5 s; the virtual clock jumps.
  EXPECT_LT(wall, std::chrono::milliseconds(2500));
}

TEST(SimHost, TimeOutIsMeasuredAcrossTheTickWrap) {
  SimHost host(0xFFFFFF00u);
  EXPECT_EQ(WaitUntil(
                host, [] { return false; }, 5000),
            WaitResult::TIMED_OUT);
  // The expected tick wraps too: 0xFFFFFF00 plus 5000 is 4744, yet the wait still measures 5000
  // ms.
  EXPECT_EQ(host.tickMs(), 0xFFFFFF00u + 5000u);  // wrapped past zero
}

TEST(SimHost, TimersFireInDueOrderThenStartOrder) {
  SimHost host;
  std::vector<std::string> fired;
  // Timers repeat at their interval from tick 0, and timers due together fire in start order. That
  // puts 10 before 20a at tick 20, and 30 before 10 at tick 30.
  const TimerId slow = host.startTimer(30, [&] { fired.push_back("30@" + std::to_string(host.tickMs())); });
  host.startTimer(10, [&] { fired.push_back("10@" + std::to_string(host.tickMs())); });
  host.startTimer(20, [&] { fired.push_back("20a@" + std::to_string(host.tickMs())); });
  host.startTimer(20, [&] { fired.push_back("20b@" + std::to_string(host.tickMs())); });
  host.AdvanceBy(30);
  // Stopped after its single firing at 30, the slow timer stays silent while the others fire again
  // at 40.
  host.stopTimer(slow);
  host.AdvanceBy(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"10@10", "10@20", "20a@20", "20b@20", "30@30", "10@30", "10@40", "20a@40",
                                             "20b@40"}));
}

TEST(SimHost, PostedCallRunsAfterThePosterReturns) {
  SimHost host;
  std::vector<std::string> log;
  host.post([&] {
    // Posted while the round runs, this call waits for the next processEvents.
    host.post([&] { log.push_back("posted by posted"); });
    log.push_back("first posted");
  });
  log.push_back("poster done");
  host.processEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"poster done", "first posted"})) << "one round, calls posted before it";
  host.processEvents();
  EXPECT_EQ(log.back(), "posted by posted");
}

TEST(SimHost, WaitEndsEarlyOnTerminationOrCondition) {
  SimHost host;
  host.startTimer(100, [&] { host.terminate(); });
  EXPECT_EQ(WaitUntil(
                host, [] { return false; }, 5000),
            WaitResult::TERMINATED);
  // The wait ends when the terminating timer fires, at tick 100 rather than 5000.
  EXPECT_EQ(host.tickMs(), 100u);

  SimHost other;
  bool replied = false;
  other.startTimer(7, [&] { replied = true; });
  EXPECT_EQ(WaitUntil(
                other, [&] { return replied; }, 5000),
            WaitResult::DONE);
  // The clock stops at the tick where the condition became true.
  EXPECT_EQ(other.tickMs(), 7u);
  EXPECT_EQ(WaitUntil(
                other, [] { return true; }, 0),
            WaitResult::DONE)
      << "condition checked before time";
}

TEST(SimHost, WaitWithMessagesRunsEventsUntilTheTimeHasPassed) {
  SimHost host;
  int ticks = 0;
  host.startTimer(100, [&] { ++ticks; });
  WaitWithMessages(host, 1000);
  EXPECT_EQ(host.tickMs(), 1000u);
  // The 100 ms timer repeats through the 1000 ms wait, firing at 100, 200 and so on up to 1000:
  // ten times.
  EXPECT_EQ(ticks, 10);
}

TEST(SimHost, CallbacksMayStopTimersAndNestTheLoop) {
  SimHost host;
  int a = 0, b = 0, nestedRounds = 0;
  TimerId second = 0;
  TimerId first = host.startTimer(10, [&] {
    ++a;
    host.stopTimer(first);   // its own timer, while running
    host.stopTimer(second);  // another timer due at the same time
    // A nested wait inside a callback does not fire the running timer again.
    WaitUntil(
        host, [&] { return ++nestedRounds > 3; }, 5);
  });
  second = host.startTimer(10, [&] { ++b; });
  host.AdvanceBy(100);
  // Stopping the second timer in the same tick, before its turn, keeps it from ever firing. The
  // nested wait does not fire the running timer again.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(SimHost, ProcessEventsWithoutWaitLeavesTheClock) {
  SimHost host(5);
  host.startTimer(10, [] {});
  // Called with no argument, processEvents runs only what is due and leaves the clock at 5.
  host.processEvents();
  EXPECT_EQ(host.tickMs(), 5u);
  host.processEvents(3);  // nothing due within 3 ms: the clock moves by 3 only
  EXPECT_EQ(host.tickMs(), 8u);
}

}  // namespace
}  // namespace r36
