/*
 * Runs one poll loop over a signalfd, a restart timerfd, standard input and the driver's fds.
 * Kernel requests go to the driver's OnReadable, and AfterRequests then acts on any removal the
 * keyboard asked for. A RESTART unplugs the device and arms the timer, and the timer's expiry
 * restarts the keyboard and plugs it back with its new version. Standard input is gathered in
 * pending_ and split into lines for OnLine. A signal, end of input or "quit" ends the loop, and
 * the device is then unplugged.
 */
#include "emulator/kernel/serve_keyboard.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>

namespace r36 {

namespace {

// Flushed on every line because scripts wait on each line, and a piped stdout would otherwise hold
// it back.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// For example, 0x12 prints "0012". The mask keeps it to 4 digits plus the terminator, which fits
// the 8 bytes.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
  return text;
}

class Server {
 public:
  Server(KernelKeyboard& keyboard, KernelDriver& driver) : keyboard_(keyboard), driver_(driver) {}
  // The descriptors stay -1 when their creation failed, and are then not closed.
  ~Server() {
    if (timer_ >= 0) ::close(timer_);
    if (signals_ >= 0) ::close(signals_);
  }

  int Run();

 private:
  void Plug();
  bool OnLine(const std::string& line);
  void AfterRequests();

  KernelKeyboard& keyboard_;
  KernelDriver& driver_;
  // Non-blocking, so the read after poll reports the timer never blocks.
  int timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  int signals_ = -1;
  std::string pending_;
  bool quit_ = false;
};

void Server::Plug() {
  std::string error;
  // Called at start and after each restart; a failure is only printed, and the loop goes on
  // unplugged.
  if (driver_.Plug(keyboard_.Version(), error))
    Say("plugged firmware " + Hex4(keyboard_.Version()));
  else
    Say("error: " + error);
}

// The keyboard asked to leave the bus while it handled a request.
void Server::AfterRequests() {
  switch (keyboard_.TakeRemoval()) {
    case KernelRemoval::NONE:
      return;
    case KernelRemoval::UNPLUG:
      driver_.Unplug();
      // The count includes the output that triggered the unplug.
      Say("unplugged at command " + std::to_string(keyboard_.KeyboardOutputs()));
      return;
    case KernelRemoval::RESTART: {
      driver_.Unplug();
      Say("restarting");
      itimerspec when{};
      // One-shot because it_interval stays zero. 300 ms becomes 300000000 ns, and tv_nsec only
      // holds values below one second.
      when.it_value.tv_nsec = static_cast<long>(RESTART_GONE_MS) * 1000000L;
      ::timerfd_settime(timer_, 0, &when, nullptr);
      return;
    }
  }
}

bool Server::OnLine(const std::string& line) {
  // Blank lines, as from "\n\n", are skipped without a reply.
  if (line.empty()) return true;
  if (line == "quit") return false;
  if (line == "unplug") {
    driver_.Unplug();
    Say("unplugged");
  } else if (line == "outputs") {
    Say("outputs " + std::to_string(keyboard_.KeyboardOutputs()));
  } else if (line == "plug") {
    if (!driver_.Plugged()) Plug();
  } else if (line.starts_with("unplug-at ")) {
    int n = 0;
    // Skips the 10 characters of "unplug-at ". Inputs such as "unplug-at 0", "unplug-at -2" or
    // "unplug-at 3x" are refused.
    const std::string number = line.substr(10);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (error != std::errc() || end != number.data() + number.size() || n <= 0)
      Say("error: unplug-at needs a positive number");
    else
      keyboard_.UnplugAtOutput(n);
  } else if (const auto input = keyboard_.Spontaneous(line)) {
    // Spontaneous may already have changed the keyboard, for example the G-mode setting, even when
    // nothing is sent because the device is off the bus.
    if (driver_.Plugged()) driver_.Send(*input);
  } else {
    Say("error: unknown control line '" + line + "'");
  }
  return true;
}

int Server::Run() {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  // The signals are blocked before signalfd, so they reach the fd instead of taking their default
  // action.
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  signals_ = ::signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
  Plug();
  while (!quit_) {
    // Rebuilt each pass because the driver's fds change on plug and unplug; slots 0 to 2 are
    // fixed, and the driver's fds start at 3.
    std::vector<pollfd> fds = {{signals_, POLLIN, 0}, {timer_, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (const int fd : driver_.Fds()) fds.push_back({fd, POLLIN, 0});
    // A failed poll, such as one interrupted by a signal, is simply retried.
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents != 0) break;
    if (fds[1].revents != 0) {
      std::uint64_t expirations = 0;
      // Reading the expiration count is what clears the timer's readable state.
      [[maybe_unused]] const ssize_t n = ::read(timer_, &expirations, sizeof expirations);
      keyboard_.Restart();
      Plug();
    }
    // AfterRequests runs after each fd, so a removal is handled before the next request is read.
    for (std::size_t i = 3; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      driver_.OnReadable(fds[i].fd);
      AfterRequests();
      // The set of fds changed when the device left.
      if (!driver_.Plugged()) break;
    }
    if (fds[2].revents != 0) {
      char buffer[512];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        quit_ = true;
        break;
      }
      // A partial line waits in pending_: "ke" and then "y 4\n" together make "key 4".
      pending_.append(buffer, static_cast<std::size_t>(n));
      // Stops at "quit", so any lines after it in the buffer are not handled.
      for (std::size_t end; !quit_ && (end = pending_.find('\n')) != std::string::npos;) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        quit_ = !OnLine(line);
      }
    }
  }
  // Every way out of the loop ends with the device off the bus.
  driver_.Unplug();
  Say("unplugged");
  return 0;
}

}  // namespace

int ServeKeyboard(KernelKeyboard& keyboard, KernelDriver& driver) {
  Server server(keyboard, driver);
  return server.Run();
}

}  // namespace r36
