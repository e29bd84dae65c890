/*
 * Checks that ReportedWindowWatch makes its connection descriptor readable while reports or a
 * close are pending. ProcessPending must then hand the reported programs to a callback in order,
 * drop empty reports, and return false once the watch is closed.
 */
#include "platform/linux/reported_window_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace r36 {
namespace {

using std::chrono_literals::operator""ms;

// `open` receives ProcessPending's result, true while the watch stays open.
std::vector<std::string> Drain(ReportedWindowWatch& watch, bool& open) {
  std::vector<std::string> programs;
  open = watch.ProcessPending([&](const std::string& program) { programs.push_back(program); });
  return programs;
}

TEST(ReportedWindowWatch, WakesTheLoopForEachReportAndHandsThemOverInOrder) {
  ReportedWindowWatch watch;
  ASSERT_GE(watch.ConnectionFd(), 0);
  EXPECT_EQ(WaitReadable(watch.ConnectionFd(), 0ms), 0);

  watch.Report("/usr/bin/foot");
  watch.Report("");  // a window whose program was not found
  watch.Report("/usr/games/game");
  EXPECT_EQ(WaitReadable(watch.ConnectionFd(), 0ms), 1);
  bool open = false;
  EXPECT_EQ(Drain(watch, open), (std::vector<std::string>{"/usr/bin/foot", "/usr/games/game"}));
  EXPECT_TRUE(open);
  EXPECT_EQ(WaitReadable(watch.ConnectionFd(), 0ms), 0);
  EXPECT_TRUE(Drain(watch, open).empty());
  EXPECT_TRUE(open);
}

TEST(ReportedWindowWatch, ClosingWakesTheLoopAndEndsTheWatchAfterWhatCameBefore) {
  ReportedWindowWatch watch;
  watch.Report("/usr/bin/foot");
  watch.Close();
  // A report made after Close is dropped; only the earlier one is handed over.
  watch.Report("/usr/games/game");
  EXPECT_EQ(WaitReadable(watch.ConnectionFd(), 0ms), 1);
  bool open = true;
  EXPECT_EQ(Drain(watch, open), std::vector<std::string>{"/usr/bin/foot"});
  EXPECT_FALSE(open);

  ReportedWindowWatch idle;
  idle.Close();
  EXPECT_EQ(WaitReadable(idle.ConnectionFd(), 0ms), 1);
  EXPECT_TRUE(Drain(idle, open).empty());
  EXPECT_FALSE(open);
}

}  // namespace
}  // namespace r36
