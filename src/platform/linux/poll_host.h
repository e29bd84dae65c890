#pragma once
// The command line's Host: the monotonic clock and a poll() loop over the watched fds.

#include <cstdint>

#include "base/event_queue.h"
#include "base/host.h"

namespace r36 {

class PollHost : public Host {
 public:
  PollHost();

  std::uint32_t tickMs() const override { return static_cast<std::uint32_t>(NowMs()); }
  void processEvents(std::uint32_t maxWaitMs = 0) override;
  bool terminating() const override { return terminating_; }
  void terminate() override { terminating_ = true; }
  void post(std::function<void()> fn) override { queue_.Post(std::move(fn)); }
  TimerId startTimer(std::uint32_t intervalMs, std::function<void()> fn) override;
  void stopTimer(TimerId id) override { queue_.StopTimer(id); }
  WatchId watchFd(int fd, std::function<void()> onReadable) override;
  void unwatchFd(WatchId id) override { queue_.Unwatch(id); }

 private:
  std::uint64_t NowMs() const;

  bool terminating_ = false;
  EventQueue queue_;
};

}  // namespace r36
