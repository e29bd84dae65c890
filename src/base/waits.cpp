#include "base/waits.h"

namespace r36 {

WaitResult WaitUntil(Host& host, const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const std::uint32_t start = host.tickMs();
  for (;;) {
    if (done()) return WaitResult::Done;
    if (host.terminating()) return WaitResult::Terminated;
    const std::uint32_t elapsed = host.tickMs() - start;
    if (elapsed >= timeoutMs) return WaitResult::TimedOut;
    host.processEvents(timeoutMs - elapsed);
  }
}

void WaitWithMessages(Host& host, std::uint32_t ms) {
  WaitUntil(host, [] { return false; }, ms);
}

}  // namespace r36
