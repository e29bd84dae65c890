#include "platform/sim/sim_host.h"

namespace r36 {

TimerId SimHost::startTimer(std::uint32_t intervalMs, std::function<void()> fn) {
  return queue_.StartTimer(now_, intervalMs, std::move(fn));
}

WatchId SimHost::watchFd(int fd, std::function<void()> onReadable) {
  return queue_.Watch(fd, std::move(onReadable));
}

bool SimHost::RunReady() {
  bool ran = queue_.HasWatches() && queue_.PollWatches(0);
  ran = queue_.RunReady(now_, [this] { return now_; }) || ran;
  return ran;
}

void SimHost::processEvents(std::uint32_t maxWaitMs) {
  if (RunReady() || maxWaitMs == 0) return;
  const std::uint64_t limit = now_ + maxWaitMs;
  const auto next = queue_.NextDue();
  now_ = next && *next < limit ? *next : limit;
  RunReady();
}

void SimHost::AdvanceBy(std::uint32_t ms) {
  const std::uint64_t end = now_ + ms;
  RunReady();
  while (now_ < end) processEvents(static_cast<std::uint32_t>(end - now_));
  RunReady();
}

}  // namespace r36
