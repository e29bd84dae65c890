// Runs under tests/support/with_sway.sh, against a headless sway of its own, with foot
// windows as the toplevels of another program.
#include "platform/wayland/wlr_window_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/executable_search.h"

extern char** environ;

namespace r36 {
namespace {

// A foot terminal window, closed at the end of the scope.
class FootWindow {
 public:
  FootWindow() {
    char* argv[] = {const_cast<char*>("foot"), const_cast<char*>("-e"), const_cast<char*>("sleep"),
                    const_cast<char*>("600"), nullptr};
    if (::posix_spawnp(&pid_, "foot", nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~FootWindow() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  FootWindow(const FootWindow&) = delete;
  FootWindow& operator=(const FootWindow&) = delete;

 private:
  pid_t pid_ = -1;
};

struct Round {
  std::vector<std::string> Programs;
  bool Open = true;
};

// Waits on the watch's descriptor as the host loop does, until a report arrives, the
// watch closes or `ms` pass.
Round WaitForReports(WlrWindowWatch& watch, int ms) {
  Round round;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (round.Open && round.Programs.empty() && std::chrono::steady_clock::now() < end) {
    pollfd readable{watch.ConnectionFd(), POLLIN, 0};
    ::poll(&readable, 1, 100);
    round.Open = watch.ProcessPending([&](const std::string& program) { round.Programs.push_back(program); });
  }
  return round;
}

TEST(WlrWindowWatch, ReportsNewToplevelsByProgramAndStopsWhenTheCompositorEnds) {
  const std::string foot = FindExecutable("foot", SearchPathOfProcess());
  ASSERT_FALSE(foot.empty()) << "foot is not installed";
  const char* compositor = std::getenv("R36_COMPOSITOR_PID");
  ASSERT_NE(compositor, nullptr) << "run under tests/support/with_sway.sh";

  WlrWindowWatch early;
  ASSERT_TRUE(early.Open());
  FootWindow first;
  EXPECT_EQ(WaitForReports(early, 10000).Programs, std::vector<std::string>{foot});

  WlrWindowWatch late;
  ASSERT_TRUE(late.Open());
  EXPECT_TRUE(WaitForReports(late, 1000).Programs.empty()) << "a window present at the start counts as seen";
  FootWindow second;
  EXPECT_EQ(WaitForReports(late, 10000).Programs, std::vector<std::string>{foot});
  EXPECT_EQ(WaitForReports(early, 10000).Programs, std::vector<std::string>{foot});

  ::kill(std::atoi(compositor), SIGTERM);
  const Round last = WaitForReports(late, 10000);
  EXPECT_FALSE(last.Open) << "the watch goes on after the compositor ended";
  EXPECT_EQ(late.ConnectionFd(), -1);
}

TEST(WlrWindowWatch, DoesNotOpenWithoutACompositor) {
  const std::string display = std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "";
  ::setenv("WAYLAND_DISPLAY", "wayland-none", 1);
  WlrWindowWatch watch;
  EXPECT_FALSE(watch.Open());
  EXPECT_EQ(watch.ConnectionFd(), -1);
  ::setenv("WAYLAND_DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace r36
