#include "platform/x11/x11_window_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

// Xlib after the test framework, whose names its macros would hit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace r36 {
namespace {

namespace fs = std::filesystem;

// One test drives the watch from a second thread while it holds the server with its own
// connection; Xlib must know before the first connection opens.
[[maybe_unused]] const Status threadsReady = XInitThreads();

// A guard against a hanging test, never a measure of speed.
constexpr int GUARD_MS = 30000;

// Starts a program with pipes to its stdin and stdout; stops it at the end.
class ChildProgram {
 public:
  explicit ChildProgram(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    in_ = input[1];
    out_ = output[0];
  }
  ~ChildProgram() { Stop(SIGTERM); }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t Pid() const { return pid_; }

  // Sends one command line and answers the reply line (without "\n"), or nothing.
  std::optional<std::string> Ask(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return std::nullopt;
    std::string reply;
    pollfd entry{out_, POLLIN, 0};
    while (::poll(&entry, 1, GUARD_MS) > 0) {
      char c = 0;
      if (::read(out_, &c, 1) != 1) return std::nullopt;
      if (c == '\n') return reply;
      reply += c;
    }
    return std::nullopt;
  }

  // Closes its input (a helper ends then) and waits for it; a signal hurries it up.
  void Stop(int signal) {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    in_ = out_ = -1;
    if (pid_ <= 0) return;
    if (signal != 0) ::kill(pid_, signal);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
};

// The helper client: "map <kind>" and "remap <index>" answer the window's id.
class HelperClient : public ChildProgram {
 public:
  explicit HelperClient(const std::string& path) : ChildProgram({path}) {}
  ~HelperClient() { Stop(0); }
  HelperClient(const HelperClient&) = delete;
  HelperClient& operator=(const HelperClient&) = delete;

  Window Command(const std::string& line) {
    const std::optional<std::string> reply = Ask(line);
    EXPECT_TRUE(reply && reply->starts_with("ok ")) << line;
    return reply && reply->starts_with("ok ") ? std::stoul(reply->substr(3)) : None;
  }
};

bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(GUARD_MS);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool HasProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 0, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type != None;
}

// The parameter says whether a reparenting window manager (openbox) runs.
class X11WindowWatchTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "needs an X server ($DISPLAY)";
    if (GetParam()) {
      windowManager_.emplace(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"});
      ASSERT_TRUE(WaitUntilManaging()) << "openbox did not start";
    }
  }

  // Openbox announces itself before it handles requests and may drop the ones that come
  // in between, so a probe window is mapped again until openbox has taken it over.
  bool WaitUntilManaging() {
    const Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    bool managed = false;
    for (int attempt = 0; attempt < 30 && !managed; ++attempt) {
      XWithdrawWindow(display_, probe, DefaultScreen(display_));
      XMapWindow(display_, probe);
      XSync(display_, False);
      for (int poll = 0; poll < 100 && !managed; ++poll) {
        managed = HasProperty(display_, probe, "WM_STATE");
        if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return managed;
  }
  void TearDown() override {
    windowManager_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // Waits until the window manager has taken the window over (at once without one).
  void WaitManaged(Window window) {
    if (!GetParam()) return;
    EXPECT_TRUE(WaitFor([&] { return HasProperty(display_, window, "WM_STATE"); })) << "window " << window;
  }

  // Handles the watch's events until a window of `exePath` has been reported.
  void WaitForReport(const std::string& exePath) {
    const auto reported = [&] { return std::find(reports_.begin(), reports_.end(), exePath) != reports_.end(); };
    pollfd entry{watch_.ConnectionFd(), POLLIN, 0};
    while (!reported() && ::poll(&entry, 1, GUARD_MS) > 0) {
      watch_.ProcessPending([&](const std::string& path) { reports_.push_back(path); });
    }
    ASSERT_TRUE(reported()) << exePath;
  }

  // A window of the test's own process, with its own pid.
  void MapOwnWindow() {
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
    const long pid = ::getpid();
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display_, window);
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  std::optional<ChildProgram> windowManager_;
  X11WindowWatch watch_;
  std::vector<std::string> reports_;
};

TEST_P(X11WindowWatchTest, ReportsEachNewTopLevelWindowOnceWithItsExecutable) {
  const std::string helperPath = fs::canonical(X11_WINDOW_HELPER).string();
  // A second helper under another name shows when everything before it has been handled.
  test::TempFolder folder;
  const std::string lastPath = (folder / "last helper").string();
  fs::copy_file(helperPath, lastPath);

  HelperClient helper(helperPath);
  WaitManaged(helper.Command("map pid"));  // window 0, there before the watch
  ASSERT_TRUE(watch_.Open());

  helper.Command("remap 0");
  WaitManaged(helper.Command("map pid"));  // window 1
  WaitForReport(helperPath);
  EXPECT_EQ(reports_, std::vector<std::string>{helperPath});

  WaitManaged(helper.Command("remap 1"));
  helper.Command("map nopid");
  helper.Command("map override");
  helper.Command("map transient");
  helper.Command("map remote");
  MapOwnWindow();

  HelperClient last(lastPath);
  last.Command("map pid");
  WaitForReport(lastPath);
  EXPECT_EQ(reports_, (std::vector<std::string>{helperPath, lastPath}));
}

// A window mapped while the watch waits for the server in the sync that ends a round
// arrives in Xlib's queue instead of on the connection, which then stays silent: the round
// goes on until the queue is empty. The test holds the server (a grab) so that the watch's
// closing sync waits, maps the window meanwhile and lets go. No window manager runs here:
// it could not map anything while the server is held.
TEST(X11WindowWatch, WindowMappedDuringTheClosingSyncIsReportedInTheSameRound) {
  const std::string helperPath = fs::canonical(X11_WINDOW_HELPER).string();
  HelperClient helper(helperPath);  // lends the window its process id, so its executable
  ASSERT_NE(helper.Command("map nopid"), static_cast<Window>(None)) << "helper did not start";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "needs an X server ($DISPLAY)";
  const Window root = DefaultRootWindow(display);
  X11WindowWatch watch;
  ASSERT_TRUE(watch.Open());

  // Something to handle that asks the server nothing: a new window that stays unmapped.
  XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
  XGrabServer(display);
  XSync(display, False);
  std::vector<std::string> reports;
  std::thread round([&] { watch.ProcessPending([&](const std::string& path) { reports.push_back(path); }); });
  // Lets the round reach its closing sync; were it slower, it would read the map itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Window window = XCreateSimpleWindow(display, root, 0, 0, 50, 50, 0, 0, 0);
  const long pid = helper.Pid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, window);
  XUngrabServer(display);
  XSync(display, False);
  round.join();

  EXPECT_EQ(reports, std::vector<std::string>{helperPath});
  XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, X11WindowWatchTest, ::testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& manager) {
                           return manager.param ? "Openbox" : "None";
                         });

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(X11WindowWatch, DoesNotOpenWithoutADisplay) {
  ScopedEnv noDisplay("DISPLAY", nullptr);
  X11WindowWatch watch;
  EXPECT_FALSE(watch.Open());
  EXPECT_EQ(watch.ConnectionFd(), -1);
}

}  // namespace
}  // namespace r36
