#pragma once
// The command line's Host: the monotonic clock and a poll() loop over the watched fds.

#include <cstdint>

#include "base/queued_host.h"

namespace r36 {

class PollHost : public QueuedHost {
 public:
  void processEvents(std::uint32_t maxWaitMs = 0) override;

 protected:
  std::uint64_t NowMs() const override;
};

}  // namespace r36
