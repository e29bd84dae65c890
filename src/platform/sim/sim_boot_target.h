#pragma once
// The part shared by the simulated devices whose firmware the bootloader variants 2, 3 and
// 4 update: the faults of their emulated bootloader, and the restart that takes the device
// off the bus and brings it back running what its flash now holds.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "base/host.h"
#include "emulator/variant_boot_faults.h"
#include "platform/sim/sim_hid_controller.h"

namespace r36 {

class SimBootTarget {
 public:
  virtual ~SimBootTarget();
  SimBootTarget(const SimBootTarget&) = delete;
  SimBootTarget& operator=(const SimBootTarget&) = delete;

  virtual VariantBootFaults& Faults() = 0;
  // The flash as the emulated bootloader holds it.
  virtual std::span<const std::uint8_t> Flash() const = 0;

  // Restart timing; with ComesBack false the device stays away after a restart.
  std::uint32_t RestartGoneMs = 20;
  std::uint32_t RestartBackMs = 1500;
  bool ComesBack = true;
  int Restarts() const { return restarts_; }

 protected:
  SimBootTarget(Host& host, SimHidController& controller) : host_(host), controller_(controller) {}

  // Runs fn once, ms from now, in place of what was scheduled before.
  void After(std::uint32_t ms, std::function<void()> fn);
  // Plugs `description` in as `device`: a new device the first time, later the same one
  // back in with the new description.
  void Show(SimHidDevice*& device, SimDeviceDescription description);
  // Counts a restart; goAway runs after RestartGoneMs and, when the device comes back,
  // comeBack RestartBackMs later.
  void ScheduleRestart(std::function<void()> goAway, std::function<void()> comeBack);

  Host& host_;
  SimHidController& controller_;

 private:
  int restarts_ = 0;
  std::optional<TimerId> timer_;
};

}  // namespace r36
