#pragma once
// A Host on a virtual clock for tests and the virtual keyboard: time moves only when the
// loop would otherwise wait, and then jumps straight to the next due timer, so a 5000 ms
// time-out costs no wall time. Real fds (pipes, sockets) are polled without waiting.

#include <cstdint>

#include "base/queued_host.h"

namespace r36 {

class SimHost : public QueuedHost {
 public:
  explicit SimHost(std::uint32_t startTickMs = 0) : now_(startTickMs) {}

  void processEvents(std::uint32_t maxWaitMs = 0) override;

  // Moves the clock forward by ms, running everything that falls due on the way.
  void AdvanceBy(std::uint32_t ms);

 protected:
  std::uint64_t NowMs() const override { return now_; }

 private:
  std::uint64_t now_;
};

}  // namespace r36
