/*
 * Advances now_ only inside processEvents, to the earlier of the next due timer and the wait
 * limit; AdvanceBy repeats that until its target is reached.
 */
#include "platform/sim/sim_host.h"

namespace r36 {

void SimHost::processEvents(std::uint32_t maxWaitMs) {
  if (RunReady() || maxWaitMs == 0) return;
  const std::uint64_t limit = now_ + maxWaitMs;
  const auto next = queue_.NextDue();
  // With now_ at 100, a wait of 5000 and a timer due at 300, the clock jumps to 300, not 5100.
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
