#pragma once
// Waits that keep the event loop running, so that replies, timers and other events are
// handled while they last.

#include <cstdint>
#include <functional>

#include "base/host.h"

namespace r36 {

// Keeps processing events until ms milliseconds have passed by the tick count or the
// program is terminating.
void WaitWithMessages(Host& host, std::uint32_t ms);

enum class WaitResult { DONE, TIMED_OUT, TERMINATED };

// Keeps processing events until done() holds (checked before the first round and after
// each), timeoutMs have passed or the program is terminating.
WaitResult WaitUntil(Host& host, const std::function<bool()>& done, std::uint32_t timeoutMs);

}  // namespace r36
