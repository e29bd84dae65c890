/*
 * Runs the host's event loop until a condition holds, a timeout passes or the host is terminating.
 */
#include "base/waits.h"

namespace r36 {

WaitResult WaitUntil(Host& host, const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const std::uint32_t start = host.tickMs();
  for (;;) {
    if (done()) return WaitResult::DONE;
    if (host.terminating()) return WaitResult::TERMINATED;
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps between
    // start and now.
    const std::uint32_t elapsed = host.tickMs() - start;
    if (elapsed >= timeoutMs) return WaitResult::TIMED_OUT;
    host.processEvents(timeoutMs - elapsed);
  }
}

void WaitWithMessages(Host& host, std::uint32_t ms) {
  WaitUntil(
      host, [] { return false; }, ms);
}

}  // namespace r36
