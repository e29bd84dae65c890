#pragma once
// A timer component in the manner of the form toolkit's: an interval, an enabled flag
// and a handler; it runs on the Host while enabled with an interval above 0 and a
// handler. Setting the interval or enabling it starts the interval anew. A new timer is
// disabled.

#include <cstdint>
#include <functional>

#include "base/host.h"

namespace r36 {

class Timer {
 public:
  explicit Timer(Host& host, std::uint32_t intervalMs = 1000, std::function<void()> onTimer = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t intervalMs);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void SetOnTimer(std::function<void()> onTimer);

 private:
  void Update();

  Host& host_;
  std::uint32_t interval_;
  bool enabled_ = false;
  std::function<void()> onTimer_;
  TimerId running_ = 0;
};

// When the timer exists and (force or it is enabled): disables and re-enables it, so that
// its interval starts again.
void RestartTimer(Timer* timer, bool force);

}  // namespace r36
