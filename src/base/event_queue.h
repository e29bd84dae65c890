#pragma once
// Posted calls, timers and fd watches kept for a Host that drives its own loop. The host
// supplies the time (a 64-bit millisecond count that never wraps) and does the waiting.

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/host.h"

namespace r36 {

class EventQueue {
 public:
  void Post(std::function<void()> fn);
  TimerId StartTimer(std::uint64_t now, std::uint32_t intervalMs, std::function<void()> fn);
  void StopTimer(TimerId id);
  WatchId Watch(int fd, std::function<void()> onReadable);
  void Unwatch(WatchId id);

  // Runs the calls posted before this call and the timers due at `now`, earliest first
  // (ties in the order the timers were started). Returns whether anything ran.
  bool RunReady(std::uint64_t now, const std::function<std::uint64_t()>& clock);

  bool HasPosted() const { return !posted_.empty(); }
  // Time of the earliest timer, if any.
  std::optional<std::uint64_t> NextDue() const;

  // Polls the watched fds for at most timeoutMs (-1: no limit) and runs the callbacks of
  // the ready ones. Returns whether any ran.
  bool PollWatches(int timeoutMs);
  bool HasWatches() const { return !watches_.empty(); }

 private:
  struct TimerEntry {
    std::uint64_t due;
    std::uint32_t interval;
    std::shared_ptr<std::function<void()>> fn;
  };
  struct WatchEntry {
    int fd;
    std::shared_ptr<std::function<void()>> fn;
  };

  std::deque<std::function<void()>> posted_;
  std::map<TimerId, TimerEntry> timers_;
  std::map<WatchId, WatchEntry> watches_;
  std::uint64_t nextId_ = 1;
};

}  // namespace r36
