#include "base/timer.h"

namespace r36 {

Timer::Timer(Host& host, std::uint32_t intervalMs, std::function<void()> onTimer)
    : host_(host), interval_(intervalMs), onTimer_(std::move(onTimer)) {}

Timer::~Timer() {
  if (running_ != 0) host_.stopTimer(running_);
}

void Timer::SetInterval(std::uint32_t intervalMs) {
  interval_ = intervalMs;
  Update();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

void Timer::SetOnTimer(std::function<void()> onTimer) {
  onTimer_ = std::move(onTimer);
  Update();
}

void Timer::Update() {
  if (running_ != 0) host_.stopTimer(running_);
  running_ = 0;
  if (enabled_ && interval_ > 0 && onTimer_) {
    // The handler is looked up at each tick, so that SetOnTimer inside it takes effect,
    // and copied, so that a handler may destroy its own timer.
    running_ = host_.startTimer(interval_, [this] {
      if (auto handler = onTimer_) handler();
    });
  }
}

void RestartTimer(Timer* timer, bool force) {
  if (timer == nullptr || !(force || timer->Enabled())) return;
  timer->SetEnabled(false);
  timer->SetEnabled(true);
}

}  // namespace r36
