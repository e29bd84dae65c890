#include "platform/linux/poll_host.h"

#include <time.h>

#include <algorithm>

namespace r36 {

std::uint64_t PollHost::NowMs() const {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

void PollHost::processEvents(std::uint32_t maxWaitMs) {
  if (RunReady() || maxWaitMs == 0) return;
  std::uint64_t wait = maxWaitMs;
  if (const auto next = queue_.NextDue()) {
    const std::uint64_t now = NowMs();
    wait = std::min<std::uint64_t>(wait, *next > now ? *next - now : 0);
  }
  // poll() over the watched fds (or none) is the wait; their callbacks run in it.
  queue_.PollWatches(static_cast<int>(wait));
  RunReady();
}

}  // namespace r36
