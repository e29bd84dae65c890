#pragma once
// The part of a Host that keeps its own queue of posted calls, timers and fd watches;
// a backend adds its clock and the way it processes events and waits.

#include <cstdint>

#include "base/event_queue.h"
#include "base/host.h"

namespace r36 {

class QueuedHost : public Host {
 public:
  std::uint32_t tickMs() const override { return static_cast<std::uint32_t>(NowMs()); }
  bool terminating() const override { return terminating_; }
  void terminate() override { terminating_ = true; }
  void post(std::function<void()> fn) override { queue_.Post(std::move(fn)); }
  TimerId startTimer(std::uint32_t intervalMs, std::function<void()> fn) override {
    return queue_.StartTimer(NowMs(), intervalMs, std::move(fn));
  }
  void stopTimer(TimerId id) override { queue_.StopTimer(id); }
  WatchId watchFd(int fd, std::function<void()> onReadable) override { return queue_.Watch(fd, std::move(onReadable)); }
  void unwatchFd(WatchId id) override { queue_.Unwatch(id); }

 protected:
  // Milliseconds on the backend's clock; never wraps.
  virtual std::uint64_t NowMs() const = 0;

  // Polls the watched fds without waiting, then runs the posted calls and due timers.
  bool RunReady() {
    bool ran = queue_.PollWatches(0);
    ran = queue_.RunReady(NowMs(), [this] { return NowMs(); }) || ran;
    return ran;
  }

  EventQueue queue_;

 private:
  bool terminating_ = false;
};

}  // namespace r36
