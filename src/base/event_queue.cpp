#include "base/event_queue.h"

#include <algorithm>
#include <cerrno>

namespace r36 {

void EventQueue::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

TimerId EventQueue::StartTimer(std::uint64_t now, std::uint32_t intervalMs, std::function<void()> fn) {
  const std::uint32_t interval = std::max<std::uint32_t>(intervalMs, 1);
  const TimerId id = nextId_++;
  timers_[id] = TimerEntry{now + interval, interval, std::make_shared<std::function<void()>>(std::move(fn))};
  return id;
}

void EventQueue::StopTimer(TimerId id) { timers_.erase(id); }

WatchId EventQueue::Watch(int fd, std::function<void()> onReadable) {
  const WatchId id = nextId_++;
  watches_[id] = WatchEntry{fd, std::make_shared<std::function<void()>>(std::move(onReadable))};
  return id;
}

void EventQueue::Unwatch(WatchId id) { watches_.erase(id); }

bool EventQueue::RunReady(std::uint64_t now, const std::function<std::uint64_t()>& clock) {
  bool ran = false;
  // Calls posted by the calls run here wait for the next round, so a call that posts
  // itself cannot starve the loop.
  for (std::size_t count = posted_.size(); count > 0 && !posted_.empty(); --count) {
    auto fn = std::move(posted_.front());
    posted_.pop_front();
    fn();
    ran = true;
  }
  std::vector<std::pair<std::uint64_t, TimerId>> due;
  for (const auto& [id, timer] : timers_)
    if (timer.due <= now) due.emplace_back(timer.due, id);
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // stopped by an earlier callback
    // Re-arm before the call so that a nested processEvents() does not fire it again.
    it->second.due = clock() + it->second.interval;
    auto fn = it->second.fn;  // keeps the callback alive if it stops its own timer
    (*fn)();
    ran = true;
  }
  return ran;
}

std::optional<std::uint64_t> EventQueue::NextDue() const {
  std::optional<std::uint64_t> next;
  for (const auto& [id, timer] : timers_)
    if (!next || timer.due < *next) next = timer.due;
  return next;
}

bool EventQueue::PollWatches(int timeoutMs) {
  std::vector<pollfd> fds;
  std::vector<WatchId> ids;
  for (const auto& [id, watch] : watches_) {
    fds.push_back(pollfd{watch.fd, POLLIN, 0});
    ids.push_back(id);
  }
  int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready <= 0) return false;
  bool ran = false;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    auto it = watches_.find(ids[i]);
    if (it == watches_.end()) continue;  // unwatched by an earlier callback
    auto fn = it->second.fn;
    (*fn)();
    ran = true;
  }
  return ran;
}

}  // namespace r36
