#include "platform/linux/poll_host.h"

#include <time.h>

#include <algorithm>

namespace r36 {

PollHost::PollHost() = default;

std::uint64_t PollHost::NowMs() const {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

TimerId PollHost::startTimer(std::uint32_t intervalMs, std::function<void()> fn) {
  return queue_.StartTimer(NowMs(), intervalMs, std::move(fn));
}

WatchId PollHost::watchFd(int fd, std::function<void()> onReadable) {
  return queue_.Watch(fd, std::move(onReadable));
}

void PollHost::processEvents(std::uint32_t maxWaitMs) {
  const auto clock = [this] { return NowMs(); };
  bool ran = queue_.PollWatches(0);
  ran = queue_.RunReady(NowMs(), clock) || ran;
  if (ran || maxWaitMs == 0) return;
  std::uint64_t wait = maxWaitMs;
  if (const auto next = queue_.NextDue()) {
    const std::uint64_t now = NowMs();
    wait = std::min<std::uint64_t>(wait, *next > now ? *next - now : 0);
  }
  queue_.PollWatches(static_cast<int>(wait));
  queue_.RunReady(NowMs(), clock);
}

}  // namespace r36
