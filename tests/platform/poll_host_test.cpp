/*
 * Runs the Linux PollHost against the real clock: a posted call, timers, a watched pipe descriptor
 * and termination must each wake or end a wait. Elapsed times are unsigned differences of 32-bit
 * ticks, which stay correct even if the counter wraps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/waits.h"
#include "platform/linux/poll_host.h"

namespace r36 {
namespace {

TEST(PollHost, TimersPostsAndWaitsOnTheRealClock) {
  PollHost host;
  std::vector<int> order;
  TimerId slow = 0, fast = 0;
  // Read before the timers start: their due times count from a later millisecond tick.
  const std::uint32_t start = host.tickMs();
  // Each timer stops itself on its first firing, so it adds exactly one entry. The posted call
  // runs before either timer is due, which gives the order 0, 10, 20.
  slow = host.startTimer(20, [&] {
    order.push_back(20);
    host.stopTimer(slow);
  });
  fast = host.startTimer(10, [&] {
    order.push_back(10);
    host.stopTimer(fast);
  });
  host.post([&] { order.push_back(0); });
  EXPECT_EQ(WaitUntil(
                host, [&] { return order.size() >= 3; }, 5000),
            WaitResult::DONE);
  EXPECT_EQ(order, (std::vector<int>{0, 10, 20}));
  EXPECT_GE(host.tickMs() - start, 20u);

  const std::uint32_t waitStart = host.tickMs();
  // No condition here: the call must keep the loop running for the full 30 ms.
  WaitWithMessages(host, 30);
  EXPECT_GE(host.tickMs() - waitStart, 30u) << "the wait does not end early";
}

TEST(PollHost, WatchedFdWakesTheLoop) {
  PollHost host;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string received;
  const WatchId watch = host.watchFd(fds[0], [&] {
    char buffer[16];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
  });
  // The write comes from a timer 5 ms later, so the loop is already waiting when the pipe becomes
  // readable. The result of write is discarded.
  host.startTimer(5, [&] { (void)!::write(fds[1], "report", 6); });
  EXPECT_EQ(WaitUntil(
                host, [&] { return received == "report"; }, 5000),
            WaitResult::DONE);
  // The watch is removed before both ends are closed, so the host is not left watching a closed
  // descriptor.
  host.unwatchFd(watch);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(PollHost, TerminationEndsAWait) {
  PollHost host;
  // Terminating from a posted call ends the wait with TERMINATED long before its 60 s limit, even
  // though the condition never holds.
  host.post([&] { host.terminate(); });
  EXPECT_EQ(WaitUntil(
                host, [] { return false; }, 60000),
            WaitResult::TERMINATED);
}

}  // namespace
}  // namespace r36
