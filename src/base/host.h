#pragma once
// The program's one event loop as the core sees it. Every wait of the program ("keeps
// processing messages while it waits") is a loop over processEvents() until a condition,
// a time-out, termination or loss of the device (see waits.h). Backends: the Qt loop of
// the app, a poll() loop for the command line, and a virtual clock for tests.

#include <cstdint>
#include <functional>

namespace r36 {

using TimerId = std::uint64_t;
using WatchId = std::uint64_t;

class Host {
 public:
  virtual ~Host() = default;

  // Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count;
  // compare ticks by subtraction.
  virtual std::uint32_t tickMs() const = 0;

  // Runs the posted calls, due timers and fd callbacks that are ready. When none was
  // ready, first waits up to maxWaitMs for one to become ready (a virtual clock jumps
  // instead of waiting). Callbacks may call processEvents() again.
  virtual void processEvents(std::uint32_t maxWaitMs = 0) = 0;

  virtual bool terminating() const = 0;
  virtual void terminate() = 0;

  // Runs fn from the loop, after the code that posted it has returned.
  virtual void post(std::function<void()> fn) = 0;

  // A repeating timer: fn runs every intervalMs (at least 1) until stopped. A timer that
  // falls behind fires once, not once per missed interval.
  virtual TimerId startTimer(std::uint32_t intervalMs, std::function<void()> fn) = 0;
  virtual void stopTimer(TimerId id) = 0;

  // fn runs whenever fd is readable (or has hung up), until unwatched.
  virtual WatchId watchFd(int fd, std::function<void()> onReadable) = 0;
  virtual void unwatchFd(WatchId id) = 0;
};

}  // namespace r36
