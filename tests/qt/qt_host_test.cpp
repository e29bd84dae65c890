// The Qt event loop as the core's Host: posted calls, repeating timers that can stop
// themselves, and file descriptors watched for reading.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <vector>

#include "qt/qt_host.h"

namespace r36 {
namespace {

// Runs the loop until `done` holds; gives up after five seconds of the host's clock.
bool RunUntil(QtHost& host, const std::function<bool()>& done) {
  const std::uint32_t start = host.tickMs();
  while (!done() && host.tickMs() - start < 5000) host.processEvents(20);
  return done();
}

TEST(QtHost, PostedCallsRunLaterAndInOrder) {
  QtHost host;
  std::vector<int> order;
  host.post([&] {
    order.push_back(1);
    host.post([&] { order.push_back(3); });
  });
  host.post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty()) << "nothing runs inside post";
  ASSERT_TRUE(RunUntil(host, [&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QtHost, ARepeatingTimerStopsItselfFromItsCallback) {
  QtHost host;
  int ticks = 0;
  TimerId id = 0;
  id = host.startTimer(5, [&] {
    if (++ticks == 3) host.stopTimer(id);
  });
  ASSERT_TRUE(RunUntil(host, [&] { return ticks >= 3; }));
  bool later = false;
  host.startTimer(60, [&] { later = true; });
  ASSERT_TRUE(RunUntil(host, [&] { return later; }));
  EXPECT_EQ(ticks, 3) << "a stopped timer fires no more";
}

TEST(QtHost, AWatchedPipeReportsDataUntilUnwatched) {
  QtHost host;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int reads = 0;
  const WatchId watch = host.watchFd(fds[0], [&] {
    char byte = 0;
    if (::read(fds[0], &byte, 1) == 1) ++reads;
  });
  ASSERT_EQ(::write(fds[1], "a", 1), 1);
  ASSERT_TRUE(RunUntil(host, [&] { return reads == 1; }));
  host.unwatchFd(watch);
  ASSERT_EQ(::write(fds[1], "b", 1), 1);
  bool settled = false;
  host.startTimer(60, [&] { settled = true; });
  ASSERT_TRUE(RunUntil(host, [&] { return settled; }));
  EXPECT_EQ(reads, 1);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace r36
