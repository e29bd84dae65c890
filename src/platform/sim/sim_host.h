#pragma once
// A Host on a virtual clock for tests and the virtual keyboard: time moves only when the
// loop would otherwise wait, and then jumps straight to the next due timer, so a 5000 ms
// time-out costs no wall time.

#include <cstdint>

#include "base/event_queue.h"
#include "base/host.h"

namespace r36 {

class SimHost : public Host {
 public:
  explicit SimHost(std::uint32_t startTickMs = 0) : now_(startTickMs) {}

  std::uint32_t tickMs() const override { return static_cast<std::uint32_t>(now_); }
  void processEvents(std::uint32_t maxWaitMs = 0) override;
  bool terminating() const override { return terminating_; }
  void terminate() override { terminating_ = true; }
  void post(std::function<void()> fn) override { queue_.Post(std::move(fn)); }
  TimerId startTimer(std::uint32_t intervalMs, std::function<void()> fn) override;
  void stopTimer(TimerId id) override { queue_.StopTimer(id); }
  // Real fds (pipes, sockets) are polled without waiting in every round.
  WatchId watchFd(int fd, std::function<void()> onReadable) override;
  void unwatchFd(WatchId id) override { queue_.Unwatch(id); }

  // Moves the clock forward by ms, running everything that falls due on the way.
  void AdvanceBy(std::uint32_t ms);

 private:
  bool RunReady();

  std::uint64_t now_;
  bool terminating_ = false;
  EventQueue queue_;
};

}  // namespace r36
