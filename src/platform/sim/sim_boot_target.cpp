/*
 * Holds the single timer slot of a simulated boot target. After and ScheduleRestart both go
 * through it, so each new step replaces whatever was pending, and the destructor stops what is
 * left.
 */
#include "platform/sim/sim_boot_target.h"

namespace r36 {

SimBootTarget::~SimBootTarget() {
  if (timer_) host_.stopTimer(*timer_);
}

void SimBootTarget::After(std::uint32_t ms, std::function<void()> fn) {
  if (timer_) host_.stopTimer(*timer_);
  timer_ = host_.startTimer(ms, [this, fn = std::move(fn)] {
    // The slot is emptied before fn runs, so fn can call After itself, as ScheduleRestart's goAway
    // step does, without stopping a timer that already fired.
    host_.stopTimer(*timer_);
    timer_.reset();
    fn();
  });
}

// `device` is a reference to the caller's pointer, so the first call fills it in. Every later call
// reuses the same SimHidDevice.
void SimBootTarget::Show(SimHidDevice*& device, SimDeviceDescription description) {
  if (device == nullptr) {
    device = &controller_.Plug(std::move(description));
    return;
  }
  device->Description() = std::move(description);
  controller_.PlugBackIn(*device);
}

void SimBootTarget::ScheduleRestart(std::function<void()> goAway, std::function<void()> comeBack) {
  ++restarts_;
  After(RestartGoneMs, [this, goAway = std::move(goAway), comeBack = std::move(comeBack)]() mutable {
    goAway();
    if (ComesBack) After(RestartBackMs, std::move(comeBack));
  });
}

}  // namespace r36
